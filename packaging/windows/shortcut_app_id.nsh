; SetShortcutAppUserModelId LINK ID: gives an existing shortcut the AppUserModelID property, so the
; taskbar groups the running program's window with it (the program sets the same id). Through
; the shell's own IShellLinkW, IPersistFile and IPropertyStore; pushes "ok" or the step that failed.
!macro SetShortcutAppUserModelId LINK ID
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  ; Methods by their place in the interface's table: IUnknown's QueryInterface 0 and Release 2;
  ; IPersistFile's Load 5 and Save 6; IPropertyStore's SetValue 6 and Commit 7. The key is
  ; PKEY_AppUserModel_ID; the value a PROPVARIANT of type VT_LPWSTR (31).
  StrCpy $6 "create"
  System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, g "{000214F9-0000-0000-C000-000000000046}", *p .r1) i .r0'
  ${If} $0 = 0
    StrCpy $6 "load"
    System::Call '$1->0(g "{0000010b-0000-0000-C000-000000000046}", *p .r2) i .r0'
    ${If} $0 = 0
      System::Call '$2->5(w "${LINK}", i 2) i .r0'
      ${If} $0 = 0
        StrCpy $6 "store"
        System::Call '$1->0(g "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}", *p .r3) i .r0'
        ${If} $0 = 0
          System::Call '*(&g16 "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}", i 5) p .r4'
          System::Call '*(&w128 "${ID}") p .r5'
          System::Call '*(&i2 31, &i2 0, &i2 0, &i2 0, p r5, p 0) p .r7'
          StrCpy $6 "set"
          System::Call '$3->6(p r4, p r7) i .r0'
          ${If} $0 = 0
            StrCpy $6 "commit"
            System::Call '$3->7() i .r0'
          ${EndIf}
          ${If} $0 = 0
            StrCpy $6 "save"
            System::Call '$2->6(p 0, i 1) i .r0'
          ${EndIf}
          ${If} $0 = 0
            StrCpy $6 "ok"
          ${EndIf}
          System::Free $4
          System::Free $5
          System::Free $7
          System::Call '$3->2()'
        ${EndIf}
      ${EndIf}
      System::Call '$2->2()'
    ${EndIf}
    System::Call '$1->2()'
  ${EndIf}
  StrCpy $0 $6
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
!macroend
