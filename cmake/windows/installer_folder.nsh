; Part of installer.nsi: the folder to install into (the one /D= asks for,
; what makes one unusable) and the earlier installation removed first.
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
