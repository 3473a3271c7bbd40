; Part of installer.nsi: what the installer and the uninstaller share, each
; function made twice (un. for the uninstaller): the window's title, the
; checks for what runs and what is in use, and administrator rights.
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
