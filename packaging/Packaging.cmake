# Packages of the Windows build, made by `cpack` in the build folder (scripts/package.sh does it all):
#   Quorix-<version>-win64.zip        the portable program folder Quorix\ (Quorix.exe, quorix-cli.exe, lang\, doc\,
#                                     wordlists\, LICENSE)
#   Quorix-<version>-win64-setup.exe  a 64-bit installer for all users, with an uninstaller
# The program folder's files come from the install() rules in app/ (Quorix.exe, lang\, doc\, wordlists\, LICENSE) and cli/
# (quorix-cli.exe).
if(NOT QUORIX_WINDOWS)
    return()
endif()

set(CPACK_PACKAGE_NAME "Quorix")
set(CPACK_PACKAGE_VENDOR "Quorix team")
set(CPACK_PACKAGE_VERSION "${QUORIX_VERSION_TEXT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quorix password generator")
set(CPACK_PACKAGE_FILE_NAME "Quorix-${CPACK_PACKAGE_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Quorix")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Quorix")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackPerGenerator.cmake)
# Packages that anyone can make again byte for byte from the same commit: fixed times, permissions and order
# (ReproducibleStage.cmake, ReproducibleZip.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ReproducibleStage.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ReproducibleZip.cmake)
set(CPACK_QUORIX_SOURCE_DIR ${PROJECT_SOURCE_DIR})
# Our own installer script (NSIS.template.in beside this file) instead of CPack's default one.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CPACK_NSIS_DISPLAY_NAME "Quorix ${CPACK_PACKAGE_VERSION} (x64)")
set(CPACK_NSIS_PACKAGE_NAME "Quorix")
set(CPACK_NSIS_INSTALLED_ICON_NAME "Quorix.exe")
set(CPACK_NSIS_UNINSTALL_NAME "Uninstall")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_QUORIX_FILE_VERSION "${QUORIX_FILE_VERSION}")
set(CPACK_QUORIX_COPYRIGHT "Copyright (c) 2026 Quorix team")
set(CPACK_QUORIX_RUNNING_MUTEX_NAME "${QUORIX_RUNNING_MUTEX_NAME}")
if(EXISTS ${PROJECT_SOURCE_DIR}/resources/Quorix.ico)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/Quorix.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/Quorix.ico)
endif()

# Kept apart: including CPack leaves CPACK_PACKAGE_FILE_NAME set to the source package's name.
set(QUORIX_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}")
include(CPack)
