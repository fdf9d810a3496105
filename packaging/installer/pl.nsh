; Polski: the installer's and the uninstaller's own texts; NSIS's Polish language file gives the rest.
!insertmacro MUI_LANGUAGE "Polish"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (przechwytywanie ekranu dozwolone)"
LangString CaptureShortcutName ${LANG_POLISH} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_POLISH} "Program ${PRODUCT} jest uruchomiony. Zamknij go i spróbuj ponownie."
LangString OutsideText ${LANG_POLISH} "Wybierz folder wewnątrz folderu $PROGRAMFILES64.$\r$\nTylko tam pliki programu są chronione przed zmianami wprowadzanymi przez innych użytkowników."
LangString OtherFolderText ${LANG_POLISH} "Folder $INSTDIR zawiera już pliki i nie jest instalacją programu ${PRODUCT}.$\r$\nWybierz nowy lub pusty folder."
LangString InstalledElsewhereText ${LANG_POLISH} "Program ${PRODUCT} jest już zainstalowany w folderze $1.$\r$\nAby zainstalować go w innym folderze, najpierw odinstaluj tę kopię; aby go zaktualizować, zainstaluj go w tym samym folderze."
LangString FinishText ${LANG_POLISH} "Program ${PRODUCT} został zainstalowany na Twoim komputerze.$\r$\n$\r$\nUruchamiaj go z menu Start. Pozycja „${CAPTURE_SHORTCUT}” uruchamia go z dozwolonym przechwytywaniem ekranu, na przykład na potrzeby samouczka lub pomocy zdalnej.$\r$\n$\r$\nKliknij przycisk Zakończ, aby zakończyć działanie instalatora."
