; Magyar: the installer's and the uninstaller's own texts; NSIS's Hungarian language file gives the rest. A folder
; stands after a colon, so that no article has to agree with it.
!insertmacro MUI_LANGUAGE "Hungarian"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (képernyőrögzítés engedélyezve)"
LangString CaptureShortcutName ${LANG_HUNGARIAN} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_HUNGARIAN} "A ${PRODUCT} fut. Zárja be, majd próbálja újra."
LangString OutsideText ${LANG_HUNGARIAN} "Válasszon mappát ezen belül: $PROGRAMFILES64.$\r$\nCsak ott védettek a program fájljai a többi felhasználó módosításaitól."
LangString OtherFolderText ${LANG_HUNGARIAN} "Ez a mappa már fájlokat tartalmaz, és nem ${PRODUCT}-telepítés: $INSTDIR.$\r$\nVálasszon új vagy üres mappát."
LangString InstalledElsewhereText ${LANG_HUNGARIAN} "A ${PRODUCT} már telepítve van ebben a mappában: $1.$\r$\nHa másik mappába szeretné telepíteni, előbb távolítsa el ezt a példányt; frissítéshez telepítse ugyanabba a mappába."
LangString FinishText ${LANG_HUNGARIAN} "A ${PRODUCT} telepítése megtörtént.$\r$\n$\r$\nA programot a Start menüből indíthatja. A „${CAPTURE_SHORTCUT}” bejegyzés engedélyezett képernyőrögzítéssel indítja, például oktatóanyaghoz vagy távsegítséghez.$\r$\n$\r$\nA Befejezés gomb megnyomásával zárja be a varázslót."
