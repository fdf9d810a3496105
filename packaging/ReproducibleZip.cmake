# Run by cpack after it has made a package (CPACK_POST_BUILD_SCRIPTS): for the ZIP, makes the archive again from the
# staged folder with Info-ZIP's zip, in sorted order (CPack's archive follows the order in which the file system
# lists a folder), with the staged times (ReproducibleStage.cmake) read in UTC, the names marked as UTF-8, and no
# extra fields (they would hold access times and the builder's user and group ids).
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
find_program(zip_program zip REQUIRED)
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
list(SORT files)
list(JOIN files "\n" file_list)
file(WRITE "${stage}.files" "${file_list}\n")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE "${package}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 LC_ALL=C.UTF-8
            ${zip_program} -X -D -q -UN=UTF8 "${package}" -@
        WORKING_DIRECTORY "${stage}" INPUT_FILE "${stage}.files" RESULT_VARIABLE zip_result)
    if(NOT zip_result EQUAL 0)
        message(FATAL_ERROR "zip could not make ${package}")
    endif()
endforeach()
