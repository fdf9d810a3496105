# Reads i18n/languages.csv, the one table of shipped languages, at configure time and gives:
#   QUORIX_LANGUAGE_FILES   lang/<file name>.lng of every row, relative to the source folder
#   QUORIX_HELP_PAGES       doc/Quorix_<help page>.htm of every row
#   ${QUORIX_GENERATED_DIR}/ShippedLanguageRows.inc   the rows as C++ initialisers of ShippedLanguage
# Editing the table runs the configuration again.
set(QUORIX_LANGUAGES_TABLE ${PROJECT_SOURCE_DIR}/i18n/languages.csv)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORIX_LANGUAGES_TABLE})

file(STRINGS ${QUORIX_LANGUAGES_TABLE} language_lines ENCODING UTF-8)
set(QUORIX_LANGUAGE_FILES)
set(QUORIX_HELP_PAGES)
set(language_rows "")
set(header_seen FALSE)
foreach(line IN LISTS language_lines)
    if(line MATCHES "^#" OR line STREQUAL "")
        continue()
    endif()
    if(NOT header_seen)
        if(NOT line STREQUAL "file name,locale tag,help page,plural rule")
            message(FATAL_ERROR "${QUORIX_LANGUAGES_TABLE}: the first row must name the columns, not \"${line}\"")
        endif()
        set(header_seen TRUE)
        continue()
    endif()
    if(NOT line MATCHES "^([^,\"\\\\]+),([A-Za-z0-9-]+),([A-Za-z0-9-]+),(english|spanish|french|portuguese|russian|polish)$")
        message(FATAL_ERROR "${QUORIX_LANGUAGES_TABLE}: not a row of file name, locale tag, help page and plural rule: \"${line}\"")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(tag "${CMAKE_MATCH_2}")
    set(help "${CMAKE_MATCH_3}")
    # english -> PluralRule::English
    string(SUBSTRING "${CMAKE_MATCH_4}" 0 1 rule_initial)
    string(SUBSTRING "${CMAKE_MATCH_4}" 1 -1 rule_rest)
    string(TOUPPER "${rule_initial}" rule_initial)
    list(APPEND QUORIX_LANGUAGE_FILES "lang/${name}.lng")
    list(APPEND QUORIX_HELP_PAGES "doc/Quorix_${help}.htm")
    string(APPEND language_rows "    {u\"${tag}\", u\"${name}\", u\"${help}\", PluralRule::${rule_initial}${rule_rest}},\n")
endforeach()
if(NOT QUORIX_LANGUAGE_FILES)
    message(FATAL_ERROR "${QUORIX_LANGUAGES_TABLE} names no language")
endif()
file(CONFIGURE OUTPUT ${QUORIX_GENERATED_DIR}/ShippedLanguageRows.inc
    CONTENT "// Generated from i18n/languages.csv by cmake/ShippedLanguages.cmake: edit the table, not this file.\n${language_rows}"
    @ONLY)
