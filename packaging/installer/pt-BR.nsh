; Português (Brasil): the installer's and the uninstaller's own texts; NSIS's Brazilian Portuguese language file gives
; the rest.
!insertmacro MUI_LANGUAGE "PortugueseBR"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (captura de tela permitida)"
LangString CaptureShortcutName ${LANG_PORTUGUESEBR} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_PORTUGUESEBR} "O ${PRODUCT} está em execução. Feche-o e tente novamente."
LangString OutsideText ${LANG_PORTUGUESEBR} "Escolha uma pasta dentro de $PROGRAMFILES64.$\r$\nSomente ali os arquivos do programa ficam protegidos contra alterações de outros usuários."
LangString OtherFolderText ${LANG_PORTUGUESEBR} "A pasta $INSTDIR já contém arquivos e não é uma instalação do ${PRODUCT}.$\r$\nEscolha uma pasta nova ou vazia."
LangString InstalledElsewhereText ${LANG_PORTUGUESEBR} "O ${PRODUCT} já está instalado em $1.$\r$\nPara instalá-lo em outra pasta, desinstale primeiro essa cópia; para atualizá-lo, instale-o na mesma pasta."
LangString FinishText ${LANG_PORTUGUESEBR} "O ${PRODUCT} foi instalado no seu computador.$\r$\n$\r$\nInicie-o pelo menu Iniciar. O item “${CAPTURE_SHORTCUT}” o inicia com a captura de tela permitida, para um tutorial ou suporte remoto.$\r$\n$\r$\nClique em Concluir para fechar o instalador."
