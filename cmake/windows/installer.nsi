; The Windows installer of Pocket Pastimes: a 64-bit NSIS installer for
; anyone who uses the computer (into Program Files, with administrator
; rights) or only for the person running it (into their own
; %LOCALAPPDATA%\Programs, without), with a Start-menu entry, an optional
; desktop shortcut, an entry in Apps & features and an uninstaller. It
; lists no file itself: make_packages.cmake passes the version, names, icon,
; finish-page picture, the longest path in the package and the lists of
; files to install, to remove and to check (install.nsh, uninstall.nsh,
; in_use.nsh, program_names.nsh in LISTS).
;
; Silent: setup.exe /S installs without the desktop shortcut, /S /DESKTOP
; with it; /D=<folder> (last) chooses the folder; /AllUsers or /CurrentUser
; chooses for whom (MultiUser.nsh's names), else it is the earlier
; installation's choice, or for everyone when run as an administrator and
; only for the person running it otherwise. The uninstall key's
; QuietUninstallString, uninstall.exe /S _?=<folder>, removes every file,
; shortcut and registry value the installer made, and of the folders only
; those the installer made, once they are empty, and ends with its outcome.
;
; There is only ever one installation of each kind, the one its uninstall
; key names (HKLM for everyone, HKCU for one person): a reinstall goes to
; its folder, and an install elsewhere (or one for everyone, over the
; person's own) first removes it with its own uninstaller. Nothing is
; written or removed while the menu or any program of the installation
; runs, or any of its files is in use. The exit codes an administrator sees
; besides NSIS's own (0 done, 1 cancelled, 2 aborted) are the EXIT_ values
; below.

Unicode true
Target amd64-unicode
ManifestDPIAware true
ManifestSupportedOS all
; Administrator rights only for an install for everyone: that part is run
; again, elevated (Windows asks), while the pages stay the player's.
RequestExecutionLevel user
SetCompressor /SOLID lzma
; A file that cannot be written ends the install (Retry / Cancel with pages)
; rather than leaving an old program beside new art.
AllowSkipFiles off

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"
!include "nsDialogs.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\PocketPastimes"
!define PROGRAM "pocket-pastimes.exe"
!define SHORTCUT "${PRODUCT}.lnk"
; The menu holds this mutex while it runs (platform/core/win32/system_host.cpp).
!define RUNNING_MUTEX "Global\PocketPastimesMenuRunning"
!define EXIT_MENU_RUNNING 3       ; the menu or a game runs: nothing was changed
!define EXIT_FOLDER_UNUSABLE 4    ; nothing was written
!define EXIT_EARLIER_REMAINS 5    ; the earlier installation's uninstaller failed
!define EXIT_REBOOT_TO_FINISH 6   ; uninstalled; files in use go at the next start
!define EXIT_RESTART_FIRST 7      ; a removal waits for a restart: nothing was changed
; HKEY_LOCAL_MACHINE, 0x80000002 sign-extended as a 64-bit handle.
!define HKLM_HANDLE -2147483646
!define SESSION_MANAGER "System\CurrentControlSet\Control\Session Manager"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; A reinstall or an upgrade proposes, and silently uses, the folder in use
; (UseMode).
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

Var createdFolders  ; how many folders, the install folder and up, this install made
Var allUsers        ; 1: for anyone who uses this computer, 0: only for me
Var isAdmin         ; 1 when this process has administrator rights
Var delegated       ; 1 when an elevated run of this setup did the install
Var folderAsked     ; the folder of /D=, if any
Var earlierMachine  ; the folders the two uninstall keys name, if any
Var earlierUser
Var earlierFolder   ; the folder of the earlier installation of the kind chosen
Var otherFolder     ; the person's own installation, when installing for everyone
Var userPrograms    ; the person's own %LOCALAPPDATA%\Programs
; What is in use, for the message: the names so far but the last, the last,
; how many, and whether all are programs (else some are files).
Var inUseList
Var inUseLast
Var inUseCount
Var inUsePrograms
Var menuRunning
Var checkFolder     ; CheckFile's file $checkPath is below this folder
Var checkPath
Var checkName

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${FINISH_PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${FINISH_PICTURE}"
!define MUI_COMPONENTSPAGE_NODESC
; MUI gives each page the subcaption " ", which NSIS appends to the window's
; title; each page's show callback puts the title back without it.
!define MUI_WELCOMEPAGE_TEXT "This will install ${PRODUCT} ${VERSION}, its games and the menu that starts them, on your computer.$\r$\n$\r$\nClick Next to continue."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!insertmacro MUI_PAGE_WELCOME
Page custom ModePage ModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE LeaveFolderPage
; Next stays enabled for any folder, so that the leave callback can say why
; one cannot be used rather than Next just greying out.
!define MUI_DIRECTORYPAGE_VERIFYONLEAVE
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!insertmacro MUI_PAGE_INSTFILES
; Ticked: the menu starts when the page closes (StartMenu).
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Start ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartMenu
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!insertmacro MUI_UNPAGE_INSTFILES
; Shown with a choice to restart when files in use are left for the next start.
!define MUI_FINISHPAGE_REBOOTLATER_DEFAULT
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

; ---- Shared by the installer and the uninstaller ------------------------------

!macro SHARED_FUNCTIONS prefix caption
Function ${prefix}ShowTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${caption}"
FunctionEnd

; Returns (in $0) whether the menu is running. A mutex held by another
; person's menu may refuse this process access: it is there all the same.
Function ${prefix}MenuRunning
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0 ?e'
  Pop $1
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $0 1
  ${ElseIf} $1 = 5  ; ERROR_ACCESS_DENIED
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd

; Whether this process has administrator rights (an administrator's
; unelevated process has not).
Function ${prefix}FindRights
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $isAdmin 1
  ${Else}
    StrCpy $isAdmin 0
  ${EndIf}
FunctionEnd

; Runs this program again with administrator rights, Windows asking, with
; the parameters $R0, and waits for it: its exit code in $0, or -1 when it
; did not start (the person said no).
Function ${prefix}RunElevated
  StrCpy $R1 $EXEPATH
  StrCpy $R2 $EXEDIR
  ; SHELLEXECUTEINFOW, the padding of its 64-bit layout written out;
  ; SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC, SW_SHOWNORMAL.
  System::Call '*(i 112, i 0x140, p $HWNDPARENT, w "runas", w R1, w R0, w R2, i 1, i 0, p 0, p 0, p 0, p 0, i 0, i 0, p 0, p 0) p .r1'
  System::Call 'shell32::ShellExecuteExW(p r1) i .r2'
  StrCpy $0 -1
  ${If} $2 <> 0
    System::Call '*$1(i, i, p, p, p, p, p, i, i, p, p, p, p, i, i, p, p .r3)'
    System::Call 'kernel32::WaitForSingleObject(p r3, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(p r3, *i .r0)'
    System::Call 'kernel32::CloseHandle(p r3)'
  ${EndIf}
  System::Free $1
FunctionEnd

; Notes a name in what is in use.
Function ${prefix}AddInUse
  Exch $0
  ${If} $inUseCount > 0
    ${If} $inUseList == ""
      StrCpy $inUseList $inUseLast
    ${Else}
      StrCpy $inUseList "$inUseList, $inUseLast"
    ${EndIf}
  ${EndIf}
  StrCpy $inUseLast $0
  IntOp $inUseCount $inUseCount + 1
  Pop $0
FunctionEnd

; Notes the file $checkPath (below $checkFolder) when it is in use: when
; another process keeps it from being written or removed, as a program that
; runs does with its own file. Keeps every register (Locate's callback).
Function ${prefix}CheckFile
  Push $0
  Push $1
  ; GENERIC_WRITE | DELETE, sharing all, OPEN_EXISTING: a file that opens so
  ; can be replaced and removed now.
  System::Call 'kernel32::CreateFileW(w "$checkPath", i 0x40010000, i 7, p 0, i 3, i 0x80, p 0) p .r0 ?e'
  Pop $1
  ${If} $0 P<> -1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${ElseIf} $1 = 32    ; ERROR_SHARING_VIOLATION
  ${OrIf} $1 = 33      ; ERROR_LOCK_VIOLATION
    StrLen $0 $checkFolder
    IntOp $0 $0 + 1
    StrCpy $0 $checkPath "" $0
    StrCpy $checkName ""
    !include "${LISTS}/program_names.nsh"
    ${If} $checkName == ""
      StrCpy $inUsePrograms 0
      Push $checkPath
      Call ${prefix}AddInUse
    ${ElseIf} $checkName != "${PRODUCT}"
    ${OrIf} $menuRunning = 0
      Push $checkName
      Call ${prefix}AddInUse
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Returns once neither the menu nor any program of the installation runs and
; none of its files is in use (CheckInstallation looks at the files). With
; pages it names them and asks to close them; a Cancel, or any silent run,
; ends here with nothing changed.
Function ${prefix}WaitForProgramsToClose
  ${Do}
    StrCpy $inUseList ""
    StrCpy $inUseLast ""
    StrCpy $inUseCount 0
    StrCpy $inUsePrograms 1
    Call ${prefix}MenuRunning
    StrCpy $menuRunning $0
    ${If} $menuRunning = 1
      Push "${PRODUCT}"
      Call ${prefix}AddInUse
    ${EndIf}
    Call ${prefix}CheckInstallation
    ${If} $inUseCount = 0
      Return
    ${EndIf}
    ${If} $inUseCount = 1
      StrCpy $0 $inUseLast
      StrCpy $1 "is"
      StrCpy $2 "it"
    ${Else}
      StrCpy $0 "$inUseList and $inUseLast"
      StrCpy $1 "are"
      StrCpy $2 "them"
    ${EndIf}
    ${If} $inUsePrograms = 1
      StrCpy $0 "$0 $1 running"
    ${Else}
      StrCpy $0 "$0 $1 in use"
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$0; close $2 and press Retry." /SD IDCANCEL IDRETRY retry
    DetailPrint "$0: nothing was changed."
    SetErrorLevel ${EXIT_MENU_RUNNING}
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!macro PROGRAM_NAME relative name
  ${If} $0 == "${relative}"
    StrCpy $checkName "${name}"
  ${EndIf}
!macroend
!insertmacro SHARED_FUNCTIONS "" "$(^SetupCaption)"
!insertmacro SHARED_FUNCTIONS "un." "$(^UninstallCaption)"

; ---- The folder ---------------------------------------------------------------

; NSIS quietly replaces a /D= folder it cannot use by the default one, and
; takes /D= off the command line it hands the script: the folder asked for
; is read from the process's own command line (/D= is last, unquoted).
Function FolderAskedFor
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $0
  ${Do}
    IntOp $1 $1 - 1
    ${If} $1 < 0
      StrCpy $0 ""
      Return
    ${EndIf}
    StrCpy $2 $0 4 $1
  ${LoopUntil} $2 == " /D="
  IntOp $1 $1 + 4
  StrCpy $0 $0 "" $1
  ; As NSIS does: no trailing separators.
  ${Do}
    StrCpy $2 $0 1 -1
    ${If} $2 != "\"
    ${AndIf} $2 != " "
      Return
    ${EndIf}
    StrCpy $0 $0 -1
  ${Loop}
FunctionEnd

; Returns in $0 why the folder $INSTDIR cannot be installed into, "" when it
; can, and in $1 how many folders, from $INSTDIR up, do not exist yet.
Function FolderProblem
  StrCpy $1 0
  StrCpy $2 $INSTDIR 2 1
  StrCpy $3 $INSTDIR 2
  ${If} $2 != ":\"
  ${AndIf} $3 != "\\"
    StrCpy $0 "$INSTDIR is not a full path (such as C:\Games\${PRODUCT})."
    Return
  ${EndIf}
  ; Windows starts no program, and opens no file for most programs, whose
  ; path has 260 characters or more (MAX_PATH, the menu's limit too);
  ; LONGEST_PATH is what the package's longest path adds to the folder's.
  StrLen $4 $INSTDIR
  IntOp $4 $4 + ${LONGEST_PATH}
  ${If} $4 >= 260
    IntOp $4 259 - ${LONGEST_PATH}
    StrCpy $0 "$INSTDIR is too long for the games to start: the longest path in it would have 260 characters or more. Choose a folder of at most $4 characters."
    Return
  ${EndIf}
  ${GetRoot} $INSTDIR $4
  ${IfNot} ${FileExists} "$4\*.*"
    StrCpy $0 "$4 does not exist."
    Return
  ${EndIf}
  ; The nearest folder that exists must be a folder, not a file.
  StrCpy $4 $INSTDIR
  ${DoUntil} ${FileExists} "$4\*.*"
    ${If} ${FileExists} $4
      StrCpy $0 "$4 is a file, not a folder."
      Return
    ${EndIf}
    IntOp $1 $1 + 1
    ${GetParent} $4 $4
  ${Loop}
  ; An install for everyone without the rights yet: its elevated run looks.
  ${If} $allUsers = 1
  ${AndIf} $isAdmin = 0
    StrCpy $0 ""
    Return
  ${EndIf}
  ClearErrors
  CreateDirectory "$4\${PRODUCT} setup check"
  ${If} ${Errors}
    StrCpy $0 "$4 cannot be written to."
    Return
  ${EndIf}
  RMDir "$4\${PRODUCT} setup check"
  StrCpy $0 ""
FunctionEnd

Function LeaveFolderPage
  Call FolderProblem
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "This folder cannot be used: $0$\r$\nChoose another one."
    Abort
  ${EndIf}
FunctionEnd

; ---- The earlier installation --------------------------------------------------

; Removes the installation in $5 with its own uninstaller (copied out so
; that it can delete itself and its folder).
Function RemoveInstallationIn
  ${If} ${FileExists} "$5\uninstall.exe"
    DetailPrint "Removing the installation in $5"
    InitPluginsDir
    CopyFiles /SILENT "$5\uninstall.exe" "$PLUGINSDIR\earlier-uninstall.exe"
    ClearErrors
    ExecWait '"$PLUGINSDIR\earlier-uninstall.exe" /S _?=$5' $7
    ; Removed but for what was in use, which is left for the next start:
    ; what this install writes is taken off that list before it writes.
    ${IfNot} ${Errors}
    ${AndIf} $7 = ${EXIT_REBOOT_TO_FINISH}
      StrCpy $7 0
    ${EndIf}
    ; Something of it started after this installer looked: it changed nothing.
    ${IfNot} ${Errors}
    ${AndIf} $7 = ${EXIT_MENU_RUNNING}
      MessageBox MB_OK|MB_ICONSTOP "A program of the installation in $5 is running; close it and run the setup again." /SD IDOK
      SetErrorLevel ${EXIT_MENU_RUNNING}
      Quit
    ${EndIf}
    ${If} ${Errors}
    ${OrIf} $7 <> 0
      MessageBox MB_OK|MB_ICONSTOP "The installation in $5 could not be removed (its uninstaller ended with $7)." /SD IDOK
      SetErrorLevel ${EXIT_EARLIER_REMAINS}
      Quit
    ${EndIf}
    Delete "$PLUGINSDIR\earlier-uninstall.exe"
  ${EndIf}
FunctionEnd

; Removes the earlier installation of the kind chosen, wherever it is (and,
; for everyone, the person's own): an upgrade then leaves only the new
; version's files, and an install into another folder leaves no copy
; behind. Sets createdFolders.
Function RemoveEarlierInstallation
  ${If} $otherFolder != ""
    StrCpy $5 $otherFolder
    Call RemoveInstallationIn
  ${EndIf}
  StrCpy $5 $earlierFolder
  ClearErrors
  ReadRegDWORD $6 SHCTX "${UNINSTALL_KEY}" "CreatedFolders"
  ${If} ${Errors}
    StrCpy $6 1  ; installers that kept no count always removed the folder itself
  ${EndIf}
  ${If} $5 != ""
    Call RemoveInstallationIn
  ${EndIf}
  Call FolderProblem
  StrCpy $createdFolders $1
  ; The same folder again: what the earlier install made is still ours,
  ; even where a player's file kept it.
  ${If} $5 == $INSTDIR
  ${AndIf} $6 > $createdFolders
    StrCpy $createdFolders $6
  ${EndIf}
FunctionEnd

; Every file in the earlier installation's folder, whichever version wrote
; it: what its uninstaller would remove, and a player's file a game has open.
Function CheckInstallation
  ${If} $earlierFolder != ""
  ${AndIf} ${FileExists} "$earlierFolder\*.*"
    StrCpy $checkFolder $earlierFolder
    ${Locate} $earlierFolder "/L=F" LocatedFile
  ${EndIf}
  ${If} $otherFolder != ""
  ${AndIf} ${FileExists} "$otherFolder\*.*"
    StrCpy $checkFolder $otherFolder
    ${Locate} $otherFolder "/L=F" LocatedFile
  ${EndIf}
FunctionEnd

Function LocatedFile
  StrCpy $checkPath $R9
  Call CheckFile
  Push ""  ; go on
FunctionEnd

; ---- What an earlier removal left for the next start -----------------------------

; Windows' list of renames and deletes for its next start (the uninstaller's
; files and folders that were in use) may name files in the folder that this
; install is about to write: left there, the next start would delete them.
; Each entry is two strings, what and where to (empty: delete it). Returns in
; 1 in $0 when an entry names something in $INSTDIR and stays on the list:
; with $0 = 1 on entry it takes those off the list, with 0 it only looks.
; Only an administrator can change the list.
Function PendingInFolder
  StrCpy $R8 $0      ; take them off
  StrCpy $0 0
  StrLen $R9 "\??\$INSTDIR\"
  StrCpy $9 1        ; the list can be changed
  ; KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY
  System::Call 'advapi32::RegOpenKeyExW(p ${HKLM_HANDLE}, w "${SESSION_MANAGER}", i 0, i 0x103, *p .r1) i .r2'
  ${If} $2 = 0
  ${AndIf} $R8 <> 1
    System::Call 'advapi32::RegCloseKey(p r1)'
    Return
  ${EndIf}
  ${If} $2 <> 0
    StrCpy $9 0
    System::Call 'advapi32::RegOpenKeyExW(p ${HKLM_HANDLE}, w "${SESSION_MANAGER}", i 0, i 0x101, *p .r1) i .r2'
    ${If} $2 <> 0
      Return
    ${EndIf}
  ${EndIf}
  System::Call 'advapi32::RegQueryValueExW(p r1, w "PendingFileRenameOperations", p 0, *i .r2, p 0, *i 0 r3) i .r4'
  ${If} $4 <> 0
  ${OrIf} $2 <> 7    ; REG_MULTI_SZ
    System::Call 'advapi32::RegCloseKey(p r1)'
    Return
  ${EndIf}
  ; Zeroed, with room for the two closing nulls a value may lack.
  IntOp $2 $3 + 4
  System::Alloc $2
  Pop $4             ; the list as it is
  System::Alloc $2
  Pop $5             ; the list without ours
  System::Call 'advapi32::RegQueryValueExW(p r1, w "PendingFileRenameOperations", p 0, p 0, p r4, *i r3 r3) i .r2'
  ${If} $2 = 0
    IntPtrOp $8 $4 + $3  ; the end
    StrCpy $6 $4         ; the entry read
    StrCpy $7 $5         ; where the next entry kept goes
    ${Do}
      ${If} $6 P>= $8
        ${Break}
      ${EndIf}
      System::Call 'kernel32::lstrlenW(p r6) i .R0'
      ${If} $R0 = 0
        ${Break}
      ${EndIf}
      System::Call 'kernel32::lstrcpynW(w .R1, p r6, i ${NSIS_MAX_STRLEN})'
      IntOp $R0 $R0 + 1
      IntOp $R0 $R0 * 2
      IntPtrOp $R2 $6 + $R0
      System::Call 'kernel32::lstrlenW(p R2) i .R3'
      System::Call 'kernel32::lstrcpynW(w .R4, p R2, i ${NSIS_MAX_STRLEN})'
      IntOp $R3 $R3 + 1
      IntOp $R3 $R3 * 2
      IntPtrOp $R5 $R2 + $R3
      ; A rename's target may start with ! (replace what is there).
      StrCpy $R6 $R4 1
      ${If} $R6 == "!"
        StrCpy $R4 $R4 "" 1
      ${EndIf}
      StrCpy $R6 $R1 $R9
      StrCpy $R7 $R4 $R9
      ${If} $R6 == "\??\$INSTDIR\"
      ${OrIf} $R1 == "\??\$INSTDIR"
      ${OrIf} $R7 == "\??\$INSTDIR\"
      ${OrIf} $R4 == "\??\$INSTDIR"
        StrCpy $0 1
        DetailPrint "Left for the next start by an earlier removal: $R1"
      ${Else}
        IntPtrOp $R0 $R5 - $6
        System::Call 'kernel32::RtlMoveMemory(p r7, p r6, p R0)'
        IntPtrOp $7 $7 + $R0
      ${EndIf}
      StrCpy $6 $R5
    ${Loop}
    ${If} $0 = 1
    ${AndIf} $9 = 1
      IntPtrOp $R0 $7 - $5
      ${If} $R0 = 0
        System::Call 'advapi32::RegDeleteValueW(p r1, w "PendingFileRenameOperations") i .r2'
      ${Else}
        IntOp $R0 $R0 + 2  ; the closing null (the buffer is zeroed)
        System::Call 'advapi32::RegSetValueExW(p r1, w "PendingFileRenameOperations", i 0, i 7, p r5, i R0) i .r2'
      ${EndIf}
      ${If} $2 = 0
        StrCpy $0 0
        DetailPrint "Taken off the list for the next start: what an earlier removal left in $INSTDIR"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  System::Free $4
  System::Free $5
  System::Call 'advapi32::RegCloseKey(p r1)'
FunctionEnd

; Refuses to install where an earlier removal left deletes for the next
; start that this setup cannot take off the list: before anything is
; changed ($0 = 0: only looks), and once the earlier installation is gone
; ($0 = 1: takes them off, which its removal may have added to).
Function RefuseWhilePending
  Call PendingInFolder
  ${If} $0 = 1
    MessageBox MB_OK|MB_ICONSTOP "An earlier removal of ${PRODUCT} from $INSTDIR finishes only when Windows next starts, and would then delete what this setup puts there. Restart Windows, then run the setup again." /SD IDOK
    SetErrorLevel ${EXIT_RESTART_FIRST}
    Quit
  ${EndIf}
FunctionEnd

; ---- Installing -----------------------------------------------------------------

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  ${If} $allUsers = 1
  ${AndIf} $isAdmin = 0
    Call InstallElevated
    Return
  ${EndIf}
  Call WaitForProgramsToClose
  StrCpy $0 0
  Call RefuseWhilePending
  Call RemoveEarlierInstallation
  StrCpy $0 1
  Call RefuseWhilePending
  !include "${LISTS}/install.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcuts start the menu in its own folder, as a double-click would.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; Run in place (_?=, last and unquoted), the uninstaller does the work in
  ; the process that was started and ends with its real exit code: started
  ; plainly, NSIS's uninstaller would start a copy of itself elsewhere and
  ; end at once with 0, which is what Apps & features, winget and deployment
  ; tools would read.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "CreatedFolders" $createdFolders
SectionEnd

; The uninstaller removes the desktop shortcut only when this installer made
; it: one of the same name may be someone else's.
Section "Desktop shortcut" SectionDesktop
  ${If} $delegated = 1
    Return
  ${EndIf}
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "DesktopShortcut" 1
SectionEnd

; For everyone without the rights: the same install, elevated and silent,
; with the choices made here; Windows asks for the rights. Quits on failure.
Function InstallElevated
  StrCpy $delegated 1
  StrCpy $R0 "/S /AllUsers"
  ${If} ${SectionIsSelected} ${SectionDesktop}
    StrCpy $R0 "$R0 /DESKTOP"
  ${EndIf}
  StrCpy $R0 "$R0 /D=$INSTDIR"
  ${Do}
    DetailPrint "Installing for anyone who uses this computer, with administrator rights"
    Call RunElevated
    ${If} $0 = 0
      Return
    ${ElseIf} $0 < 0
      MessageBox MB_OK|MB_ICONSTOP "Installing for anyone who uses this computer needs administrator rights. Nothing was changed." /SD IDOK
      SetErrorLevel 1
      Quit
    ${ElseIf} $0 = ${EXIT_MENU_RUNNING}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} or one of its games is running; close it and press Retry." /SD IDCANCEL IDRETRY again
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "The install with administrator rights ended with $0." /SD IDOK
    ${EndIf}
    SetErrorLevel $0
    Quit
    again:
  ${Loop}
FunctionEnd

; The menu starts as the player who is logged in, never with this setup's
; administrator rights, which it and its games would keep: a setup with
; those rights hands it to Explorer, the player's own shell, which starts it
; as a double-click would; without them, the shell starts it from here.
Function StartMenu
  SetOutPath "$INSTDIR"
  ${If} $isAdmin = 1
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\${PROGRAM}"'
  ${Else}
    ExecShell "open" "$INSTDIR\${PROGRAM}"
  ${EndIf}
FunctionEnd

; The kind chosen: its shell folders and uninstall key (SHCTX), its earlier
; installation and the folder proposed.
Function UseMode
  StrCpy $otherFolder ""
  ${If} $allUsers = 1
    SetShellVarContext all
    StrCpy $earlierFolder $earlierMachine
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${If} $earlierUser != $earlierMachine
      StrCpy $otherFolder $earlierUser
    ${EndIf}
  ${Else}
    SetShellVarContext current
    StrCpy $earlierFolder $earlierUser
    StrCpy $INSTDIR "$userPrograms\${PRODUCT}"
  ${EndIf}
  ${If} $earlierFolder != ""
    StrCpy $INSTDIR $earlierFolder
  ${EndIf}
  ${If} $folderAsked != ""
    StrCpy $INSTDIR $folderAsked
  ${EndIf}
FunctionEnd

Var modeAllUsers
Var modeCurrentUser

Function ModePage
  !insertmacro MUI_HEADER_TEXT "Choose Users" "Choose for whom to install ${PRODUCT}."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 12u "Install ${PRODUCT}"
  Pop $0
  ${NSD_CreateRadioButton} 10u 20u -10u 12u "for &anyone who uses this computer"
  Pop $modeAllUsers
  ${If} $isAdmin = 1
    StrCpy $1 ""
  ${Else}
    StrCpy $1 " Windows asks for administrator rights."
  ${EndIf}
  ${NSD_CreateLabel} 22u 33u -22u 20u "In Program Files, with a shortcut in everyone's Start menu.$1"
  Pop $0
  ${NSD_CreateRadioButton} 10u 58u -10u 12u "&only for me"
  Pop $modeCurrentUser
  ${NSD_CreateLabel} 22u 71u -22u 20u "In your own $userPrograms, with a shortcut in your own Start menu. No administrator rights are needed."
  Pop $0
  ${If} $allUsers = 1
    ${NSD_Check} $modeAllUsers
    ${NSD_SetFocus} $modeAllUsers
  ${Else}
    ${NSD_Check} $modeCurrentUser
    ${NSD_SetFocus} $modeCurrentUser
  ${EndIf}
  Call ShowTitle
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $modeAllUsers $0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $allUsers 1
  ${Else}
    StrCpy $allUsers 0
  ${EndIf}
  Call UseMode
FunctionEnd

Function .onInit
  SetRegView 64
  StrCpy $delegated 0
  Call FindRights
  SetShellVarContext current
  StrCpy $userPrograms "$LOCALAPPDATA\Programs"
  ReadRegStr $earlierMachine HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $earlierUser HKCU "${UNINSTALL_KEY}" "InstallLocation"
  Call FolderAskedFor
  StrCpy $folderAsked $0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $0
  ${IfNot} ${Errors}
    StrCpy $allUsers 1
  ${Else}
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $0
    ${IfNot} ${Errors}
      StrCpy $allUsers 0
    ${ElseIf} $earlierUser != ""
      StrCpy $allUsers 0
    ${ElseIf} $earlierMachine != ""
      StrCpy $allUsers 1
    ${Else}
      StrCpy $allUsers $isAdmin
    ${EndIf}
  ${EndIf}
  Call UseMode
  ${If} ${Silent}
    ${GetOptions} $R0 "/DESKTOP" $1
    ${If} ${Errors}
      !insertmacro UnselectSection ${SectionDesktop}
    ${EndIf}
    ${If} $allUsers = 1
    ${AndIf} $isAdmin = 0
      Call InstallElevated
      SetErrorLevel 0
      Quit
    ${EndIf}
    ; Before the folder's check, which writes (and removes) a probe folder.
    Call WaitForProgramsToClose
    Call FolderProblem
    ${If} $0 != ""
      SetErrorLevel ${EXIT_FOLDER_UNUSABLE}
      Quit
    ${EndIf}
    StrCpy $0 0
    Call RefuseWhilePending
  ${EndIf}
FunctionEnd

; ---- Uninstalling ---------------------------------------------------------------

; The kind of installation is the key that names this folder. One for
; everyone, run without the rights, runs again elevated (Windows asks) and
; ends with that run's exit code.
Function un.onInit
  SetRegView 64
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $allUsers 0
    SetShellVarContext current
  ${Else}
    StrCpy $allUsers 1
    SetShellVarContext all
    Call un.FindRights
    ${If} $isAdmin = 0
      ; The elevated run moves this file away, which this process's own
      ; handle on it would refuse.
      ${If} $EXEPATH == "$INSTDIR\uninstall.exe"
        Call un.CloseOwnFile
      ${EndIf}
      StrCpy $R0 "_?=$INSTDIR"
      ${If} ${Silent}
        StrCpy $R0 "/S $R0"
      ${EndIf}
      Call un.RunElevated
      ${If} $0 < 0
        SetErrorLevel 1
      ${Else}
        SetErrorLevel $0
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; The uninstaller's own files, as it would remove them.
!macro CHECK_FILE path
  StrCpy $checkPath "${path}"
  Call un.CheckFile
!macroend

Function un.CheckInstallation
  StrCpy $checkFolder $INSTDIR
  !include "${LISTS}/in_use.nsh"
FunctionEnd

; A folder is removed once it is empty. One that cannot go while empty is in
; use (a program's current folder): it is left for the next start, as are
; the folders above it once any is, and the exit code says so. A folder
; that keeps a player's file stays, with the error flag set.
Function un.RemoveFolder
  Exch $0
  Push $1
  Push $2
  Push $3
  ClearErrors
  ${IfNot} ${FileExists} "$0\*.*"
    SetErrors
  ${Else}
    RMDir $0
  ${EndIf}
  ${If} ${Errors}
  ${AndIf} ${FileExists} "$0\*.*"
    StrCpy $2 1
    ${IfNot} ${RebootFlag}
      ; Empty but for . and ..?
      ClearErrors
      FindFirst $1 $3 "$0\*"
      ${DoUntil} ${Errors}
        ${If} $3 != "."
        ${AndIf} $3 != ".."
          StrCpy $2 0
          ${Break}
        ${EndIf}
        FindNext $1 $3
      ${Loop}
      FindClose $1
    ${EndIf}
    ClearErrors
    ${If} $2 = 1
      RMDir /REBOOTOK $0
    ${Else}
      SetErrors
    ${EndIf}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

!macro REMOVE_FOLDER path
  Push "${path}"
  Call un.RemoveFolder
!macroend

; NSIS keeps its own file open, to read what it holds, without letting it be
; renamed; once the uninstaller has taken all it needs from it (its pictures
; are out at the start), that handle is closed. It is found by the path of
; the file it has open: among this process's handles to files on a disk, the
; one whose path is the program's own.
Function un.CloseOwnFile
  ; A handle with no access, which no sharing refuses, for the path as
  ; Windows spells it.
  System::Call 'kernel32::CreateFileW(w "$EXEPATH", i 0, i 7, p 0, i 3, i 0, p 0) p .r0'
  ${If} $0 P= -1
    Return
  ${EndIf}
  System::Call 'kernel32::GetFinalPathNameByHandleW(p r0, w .r1, i ${NSIS_MAX_STRLEN}, i 0) i .r2'
  System::Call 'kernel32::CloseHandle(p r0)'
  ${If} $2 = 0
    Return
  ${EndIf}
  ; Handles are multiples of four; a process this small has a few hundred.
  StrCpy $3 4
  ${Do}
    ; GetFileType first: asking a pipe's handle for its path can block.
    System::Call 'kernel32::GetFileType(p r3) i .r4'
    ${If} $4 = 1  ; FILE_TYPE_DISK
      System::Call 'kernel32::GetFinalPathNameByHandleW(p r3, w .r5, i ${NSIS_MAX_STRLEN}, i 0) i .r2'
      ${If} $2 <> 0
      ${AndIf} $5 == $1
        System::Call 'kernel32::CloseHandle(p r3)'
        Return
      ${EndIf}
    ${EndIf}
    IntOp $3 $3 + 4
  ${LoopUntil} $3 > 16384
FunctionEnd

Section "Uninstall"
  Call un.WaitForProgramsToClose
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "DesktopShortcut"
  ${If} $0 = 1
    Delete "$DESKTOP\${SHORTCUT}"
  ${EndIf}
  Delete "$SMPROGRAMS\${SHORTCUT}"
  !include "${LISTS}/uninstall.nsh"
  ; Run in place, as the uninstall key has it, the uninstaller cannot delete
  ; its own file while it runs, but Windows renames a running program's
  ; file: it leaves the folder for the temporary one, to go at the next
  ; start (which needs no exit code of its own: it is not ours any more).
  ; Where it cannot (another drive), it goes at the next start from here.
  ${If} $EXEPATH == "$INSTDIR\uninstall.exe"
    Call un.CloseOwnFile
    ; A name of its own there: the empty file GetTempFileName makes, in its
    ; place (Wine renames a running program's file onto none that exists).
    GetTempFileName $0
    Delete $0
    System::Call 'kernel32::MoveFileW(w "$EXEPATH", w r0) i .r1'
    ${If} $1 <> 0
      System::Call 'kernel32::MoveFileExW(w r0, p 0, i 4)'  ; MOVEFILE_DELAY_UNTIL_REBOOT
    ${Else}
      Delete /REBOOTOK "$INSTDIR\uninstall.exe"
    ${EndIf}
  ${Else}
    Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  ${EndIf}

  ; The folders this install made, from the program's folder up, each once
  ; it is empty; one that stays keeps those above it.
  ClearErrors
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "CreatedFolders"
  ${If} ${Errors}
    StrCpy $0 1
  ${EndIf}
  StrCpy $1 $INSTDIR
  ${DoWhile} $0 > 0
    ClearErrors
    !insertmacro REMOVE_FOLDER $1
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    IntOp $0 $0 - 1
    ${GetParent} $1 $1
  ${Loop}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ${If} ${RebootFlag}
    DetailPrint "Files in use are removed when Windows next starts."
    SetErrorLevel ${EXIT_REBOOT_TO_FINISH}
  ${EndIf}
SectionEnd
