; Nederlands: the installer's and the uninstaller's own texts; NSIS's Dutch language file gives the rest.
!insertmacro MUI_LANGUAGE "Dutch"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (schermopname toegestaan)"
LangString CaptureShortcutName ${LANG_DUTCH} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_DUTCH} "${PRODUCT} is actief. Sluit het programma en probeer het opnieuw."
LangString OutsideText ${LANG_DUTCH} "Kies een map binnen $PROGRAMFILES64.$\r$\nAlleen daar zijn de bestanden van het programma beschermd tegen wijzigingen door andere gebruikers."
LangString OtherFolderText ${LANG_DUTCH} "De map $INSTDIR bevat al bestanden en is geen installatie van ${PRODUCT}.$\r$\nKies een nieuwe of lege map."
LangString InstalledElsewhereText ${LANG_DUTCH} "${PRODUCT} is al geïnstalleerd in $1.$\r$\nVerwijder eerst die kopie als u het in een andere map wilt installeren; installeer het in dezelfde map om het bij te werken."
LangString FinishText ${LANG_DUTCH} "${PRODUCT} is geïnstalleerd op uw computer.$\r$\n$\r$\nStart het programma via het menu Start. De snelkoppeling ‘${CAPTURE_SHORTCUT}’ start het met toegestane schermopname, voor een handleiding of hulp op afstand.$\r$\n$\r$\nKlik op Voltooien om deze wizard te sluiten."
