; Русский: the installer's and the uninstaller's own texts; NSIS's Russian language file gives the rest.
!insertmacro MUI_LANGUAGE "Russian"
!define /redef CAPTURE_SHORTCUT "${PRODUCT} (захват экрана разрешён)"
LangString CaptureShortcutName ${LANG_RUSSIAN} "${CAPTURE_SHORTCUT}"
LangString RunningText ${LANG_RUSSIAN} "Программа ${PRODUCT} запущена. Закройте её и повторите попытку."
LangString OutsideText ${LANG_RUSSIAN} "Выберите папку внутри $PROGRAMFILES64.$\r$\nТолько там файлы программы защищены от изменений другими пользователями."
LangString OtherFolderText ${LANG_RUSSIAN} "Папка $INSTDIR уже содержит файлы, но программа ${PRODUCT} в ней не установлена.$\r$\nВыберите новую или пустую папку."
LangString InstalledElsewhereText ${LANG_RUSSIAN} "Программа ${PRODUCT} уже установлена в папку $1.$\r$\nЧтобы установить её в другую папку, сначала удалите эту копию; чтобы обновить её, установите её в ту же папку."
LangString FinishText ${LANG_RUSSIAN} "Установка ${PRODUCT} выполнена.$\r$\n$\r$\nЗапускайте программу из меню «Пуск». Пункт «${CAPTURE_SHORTCUT}» запускает её с разрешённым захватом экрана, например для обучающего материала или удалённой поддержки.$\r$\n$\r$\nНажмите кнопку «Готово» для выхода из программы установки."
