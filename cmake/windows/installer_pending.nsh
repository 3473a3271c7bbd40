; Part of installer.nsi: Windows' list of what to rename and delete at its
; next start, as an earlier removal of ours left it.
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
