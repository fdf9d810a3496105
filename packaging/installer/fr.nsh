; Français: the installer's and the uninstaller's own texts; NSIS's French language file gives the rest. The blank
; before ; : and inside « » is a no-break space.
!insertmacro MUI_LANGUAGE "French"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (capture d’écran autorisée)"
LangString CaptureShortcutName ${LANG_FRENCH} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_FRENCH} "${PRODUCT} est en cours d’exécution. Fermez-le, puis réessayez."
LangString OutsideText ${LANG_FRENCH} "Veuillez choisir un dossier dans $PROGRAMFILES64.$\r$\nLà seulement, les fichiers du programme sont protégés contre les modifications des autres utilisateurs."
LangString OtherFolderText ${LANG_FRENCH} "Le dossier $INSTDIR contient déjà des fichiers et n’est pas une installation de ${PRODUCT}.$\r$\nVeuillez choisir un dossier nouveau ou vide."
LangString InstalledElsewhereText ${LANG_FRENCH} "${PRODUCT} est déjà installé dans $1.$\r$\nPour l’installer dans un autre dossier, désinstallez d’abord cette copie ; pour le mettre à jour, installez-le dans le même dossier."
LangString FinishText ${LANG_FRENCH} "${PRODUCT} a été installé sur votre ordinateur.$\r$\n$\r$\nLancez-le depuis le menu Démarrer. L’entrée « ${CAPTURE_SHORTCUT} » le lance avec la capture d’écran autorisée, pour un tutoriel ou une assistance à distance.$\r$\n$\r$\nCliquez sur Fermer pour quitter le programme d’installation."
