; Italiano: the installer's and the uninstaller's own texts; NSIS's Italian language file gives the rest.
!insertmacro MUI_LANGUAGE "Italian"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (acquisizione dello schermo consentita)"
LangString CaptureShortcutName ${LANG_ITALIAN} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_ITALIAN} "${PRODUCT} è in esecuzione. Chiudilo e riprova."
LangString OutsideText ${LANG_ITALIAN} "Scegli una cartella all’interno di $PROGRAMFILES64.$\r$\nSolo lì i file del programma sono protetti dalle modifiche di altri utenti."
LangString OtherFolderText ${LANG_ITALIAN} "La cartella $INSTDIR contiene già dei file e non è un’installazione di ${PRODUCT}.$\r$\nScegli una cartella nuova o vuota."
LangString InstalledElsewhereText ${LANG_ITALIAN} "${PRODUCT} è già installato in $1.$\r$\nPer installarlo in un’altra cartella, disinstalla prima quella copia; per aggiornarlo, installalo nella stessa cartella."
LangString FinishText ${LANG_ITALIAN} "${PRODUCT} è stato installato nel computer.$\r$\n$\r$\nAvvialo dal menu Start. La voce «${CAPTURE_SHORTCUT}» lo avvia con l’acquisizione dello schermo consentita, per un tutorial o per l’assistenza remota.$\r$\n$\r$\nFai clic su Chiudi per chiudere il programma di installazione."
