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

# makensis treats every warning as an error: a text that one language lacks (warning 6040) stops the build.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-WX")

# The installer's languages, one for each row of i18n/languages.csv (English first: NSIS's default language). A row's
# texts are packaging/installer/<help page>.nsh, which names NSIS's own language file for the rest (MUI_LANGUAGE).
# Written with the choice of the language by the user's locale into InstallerLanguages.nsh, which
# CPackPerGenerator.cmake puts into the script.
function(quorix_write_installer_languages output)
    set(first "")
    set(others "")
    set(trials "")
    list(LENGTH QUORIX_LANGUAGE_TAGS count)
    math(EXPR last "${count} - 1")
    foreach(row RANGE ${last})
        list(GET QUORIX_LANGUAGE_FILES ${row} language_file)
        list(GET QUORIX_LANGUAGE_TAGS ${row} tag)
        list(GET QUORIX_HELP_CODES ${row} help)
        set(texts_file ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/installer/${help}.nsh)
        if(NOT EXISTS ${texts_file})
            message(FATAL_ERROR "The installer has no texts for ${language_file}: ${texts_file} is missing")
        endif()
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${texts_file})
        file(READ ${texts_file} texts)
        if(NOT texts MATCHES "\n!insertmacro MUI_LANGUAGE \"([A-Za-z]+)\"\n")
            message(FATAL_ERROR "${texts_file} names no NSIS language file (!insertmacro MUI_LANGUAGE \"<name>\")")
        endif()
        string(TOUPPER "${CMAKE_MATCH_1}" nsis_language)
        set(block "; ---- ${language_file}, locale tag ${tag}: packaging/installer/${help}.nsh\n${texts}\n")
        if(language_file STREQUAL "lang/English.lng")
            set(first "${block}")
        else()
            string(APPEND others "${block}")
        endif()
        # Sorted longest tag first: a key that orders by falling length, then by tag.
        string(LENGTH "${tag}" length)
        math(EXPR order "1000 - ${length}")
        list(APPEND trials "${order}|${tag}|${nsis_language}")
    endforeach()
    if(first STREQUAL "")
        message(FATAL_ERROR "i18n/languages.csv has no row for English, the installer's language for other locales")
    endif()
    list(SORT trials)
    set(choice "")
    foreach(trial IN LISTS trials)
        string(REPLACE "|" ";" trial "${trial}")
        list(GET trial 1 tag)
        list(GET trial 2 nsis_language)
        string(APPEND choice "  StrCpy $1 \"${tag}\"\n  Call \${UN}LocaleBeginsWithTag\n  StrCmp $2 1 0 +3\n"
            "    StrCpy $LANGUAGE \${LANG_${nsis_language}}\n    Goto \${DONE}\n")
    endforeach()
    file(CONFIGURE OUTPUT ${output} @ONLY CONTENT
"; Generated from i18n/languages.csv and packaging/installer/ by packaging/Packaging.cmake: edit those, not this.
${first}${others}
; Sets $LANGUAGE to the language of the locale tag that the locale name $0 begins with and jumps to DONE, trying
; the longest tag first; does nothing when no tag matches.
!macro QUORIX_LANGUAGE_OF_LOCALE UN DONE
${choice}!macroend
")
endfunction()
quorix_write_installer_languages(${QUORIX_GENERATED_DIR}/InstallerLanguages.nsh)
set(CPACK_QUORIX_INSTALLER_LANGUAGES ${QUORIX_GENERATED_DIR}/InstallerLanguages.nsh)

# Kept apart: including CPack leaves CPACK_PACKAGE_FILE_NAME set to the source package's name.
set(QUORIX_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}")
include(CPack)
