; Italiano: the installer's and the uninstaller's own texts; NSIS's Italian language file gives the rest. Requests
; in the infinitive, as the program's texts make them ("Premere [F1]").
!insertmacro MUI_LANGUAGE "Italian"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (acquisizione dello schermo consentita)"
LangString CaptureShortcutName ${LANG_ITALIAN} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_ITALIAN} "${PRODUCT} è in esecuzione. Chiuderlo e riprovare."
LangString OutsideText ${LANG_ITALIAN} "Scegliere una cartella all’interno di $PROGRAMFILES64.$\r$\nSolo lì i file del programma sono protetti dalle modifiche di altri utenti."
LangString OtherFolderText ${LANG_ITALIAN} "La cartella $INSTDIR contiene già dei file e non è un’installazione di ${PRODUCT}.$\r$\nScegliere una cartella nuova o vuota."
LangString InstalledElsewhereText ${LANG_ITALIAN} "${PRODUCT} è già installato in $1.$\r$\nPer installarlo in un’altra cartella, disinstallare prima quella copia; per aggiornarlo, installarlo nella stessa cartella."
LangString FinishText ${LANG_ITALIAN} "${PRODUCT} è stato installato nel computer.$\r$\n$\r$\nAvviarlo dal menu Start. La voce «${CAPTURE_SHORTCUT}» lo avvia con l’acquisizione dello schermo consentita, per un tutorial o per l’assistenza remota.$\r$\n$\r$\nFare clic su Chiudi per chiudere il programma di installazione."
