; Deutsch: the installer's and the uninstaller's own texts; NSIS's German language file gives the rest.
!insertmacro MUI_LANGUAGE "German"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (Bildschirmaufnahme erlaubt)"
LangString CaptureShortcutName ${LANG_GERMAN} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_GERMAN} "${PRODUCT} läuft noch. Bitte beenden Sie das Programm und versuchen Sie es erneut."
LangString OutsideText ${LANG_GERMAN} "Bitte wählen Sie einen Ordner in $PROGRAMFILES64.$\r$\nNur dort sind die Programmdateien vor Änderungen durch andere Benutzer geschützt."
LangString OtherFolderText ${LANG_GERMAN} "Der Ordner $INSTDIR enthält bereits Dateien und ist keine ${PRODUCT}-Installation.$\r$\nBitte wählen Sie einen neuen oder leeren Ordner."
LangString InstalledElsewhereText ${LANG_GERMAN} "${PRODUCT} ist bereits im Ordner $1 installiert.$\r$\nUm es in einem anderen Ordner zu installieren, deinstallieren Sie zuerst diese Kopie; zum Aktualisieren installieren Sie es in denselben Ordner."
LangString FinishText ${LANG_GERMAN} "${PRODUCT} wurde auf Ihrem Computer installiert.$\r$\n$\r$\nStarten Sie ${PRODUCT} über das Startmenü. Der Eintrag „${CAPTURE_SHORTCUT}“ startet es mit erlaubter Bildschirmaufnahme, etwa für eine Anleitung oder die Fernwartung.$\r$\n$\r$\nKlicken Sie auf Fertigstellen, um den Installationsassistenten zu schließen."
