; Español: the installer's and the uninstaller's own texts; NSIS's Spanish (international sort) language file gives
; the rest.
!insertmacro MUI_LANGUAGE "SpanishInternational"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (captura de pantalla permitida)"
LangString CaptureShortcutName ${LANG_SPANISHINTERNATIONAL} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_SPANISHINTERNATIONAL} "${PRODUCT} se está ejecutando. Ciérrelo e inténtelo de nuevo."
LangString OutsideText ${LANG_SPANISHINTERNATIONAL} "Elija una carpeta dentro de $PROGRAMFILES64.$\r$\nSolo allí están los archivos del programa protegidos contra los cambios de otros usuarios."
LangString OtherFolderText ${LANG_SPANISHINTERNATIONAL} "La carpeta $INSTDIR ya contiene archivos y no es una instalación de ${PRODUCT}.$\r$\nElija una carpeta nueva o vacía."
LangString InstalledElsewhereText ${LANG_SPANISHINTERNATIONAL} "${PRODUCT} ya está instalado en $1.$\r$\nPara instalarlo en otra carpeta, desinstale primero esa copia; para actualizarlo, instálelo en la misma carpeta."
LangString FinishText ${LANG_SPANISHINTERNATIONAL} "${PRODUCT} se ha instalado en su equipo.$\r$\n$\r$\nInícielo desde el menú Inicio. La entrada «${CAPTURE_SHORTCUT}» lo inicia con la captura de pantalla permitida, para un tutorial o la asistencia remota.$\r$\n$\r$\nPresione Terminar para cerrar este asistente."
