; Part of installer.nsi: the uninstaller (which NSIS builds from the same
; script, its functions named un.).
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
