; The Windows installer of Pocket Pastimes: a 64-bit NSIS installer for
; anyone who uses the computer (into Program Files, with administrator
; rights) or only for the person running it (into their own
; %LOCALAPPDATA%\Programs, without), with a Start-menu entry, an optional
; desktop shortcut, an entry in Apps & features and an uninstaller. It
; lists no file itself: make_packages.cmake passes the version, names, icon,
; finish-page picture, the longest path in the package and the lists of
; files to install, to remove and to check (install.nsh, uninstall.nsh,
; in_use.nsh, program_names.nsh in LISTS). Its parts are the
; installer_*.nsh beside it.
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

!include "${__FILEDIR__}/installer_shared.nsh"
!include "${__FILEDIR__}/installer_folder.nsh"
!include "${__FILEDIR__}/installer_pending.nsh"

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

!include "${__FILEDIR__}/installer_uninstall.nsh"
