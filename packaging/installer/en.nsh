; English: the installer's and the uninstaller's own texts; NSIS's English language file gives the rest.
; Every language's file holds the same LangStrings, each with the same variables ($INSTDIR, $PROGRAMFILES64, and $1,
; the folder of the copy that is installed already).
; CAPTURE_SHORTCUT is a file name in the Start menu (none of \ / : * ? " < > |), named so in the help page.
!insertmacro MUI_LANGUAGE "English"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (screen capture allowed)"
LangString CaptureShortcutName ${LANG_ENGLISH} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_ENGLISH} "${PRODUCT} is running. Close it and try again."
LangString OutsideText ${LANG_ENGLISH} "Please choose a folder inside $PROGRAMFILES64.$\r$\nOnly there are the program's files protected from changes by other users."
LangString OtherFolderText ${LANG_ENGLISH} "The folder $INSTDIR already holds files and is not a ${PRODUCT} installation.$\r$\nPlease choose a new or empty folder."
LangString InstalledElsewhereText ${LANG_ENGLISH} "${PRODUCT} is already installed in $1.$\r$\nTo install it in another folder, uninstall that copy first; to update it, install it in the same folder."
LangString FinishText ${LANG_ENGLISH} "${PRODUCT} has been installed on your computer.$\r$\n$\r$\nStart it from the Start menu. The entry $\"${CAPTURE_SHORTCUT}$\" starts it with screen capture allowed, for a tutorial or remote support.$\r$\n$\r$\nClick Finish to close Setup."
