; An installer that starts the program from its finish page and once more by hand: both run elevated.
; check_installer_script.sh must reject it.
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quorix.exe"
Section "-Program"
  Exec '"$INSTDIR\Quorix.exe"'
SectionEnd
