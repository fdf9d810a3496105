# Run by cpack for each package after it has staged the program folder and before it packs it
# (CPACK_PRE_BUILD_SCRIPTS): makes the package's bytes depend on the staged files' contents only, so that anyone who
# builds the same commit gets the same ZIP and installer.
#   - Time: every staged file and folder gets the package time (SourceDateEpoch.cmake); ZIP entries and the
#     installer's files carry it.
#   - Permissions: 644 for files, 755 for folders, whatever the builder's umask.
#   - Order: the installer's file list, sorted by name, as CPACK_QUORIX_NSIS_INSTALL and CPACK_QUORIX_NSIS_UNINSTALL
#     for NSIS.template.in (CPack's own list, and makensis's File /r, follow the order in which the file system
#     lists a folder). ReproducibleZip.cmake sorts the ZIP.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No package time: SourceDateEpoch.cmake sets SOURCE_DATE_EPOCH before the files are staged")
endif()

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE staged_files LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
file(GLOB_RECURSE staged_entries LIST_DIRECTORIES true RELATIVE "${stage}" "${stage}/*")
set(staged_folders ${staged_entries})
if(staged_files)
    list(REMOVE_ITEM staged_folders ${staged_files})
endif()
list(SORT staged_files)
list(SORT staged_folders)

file(CHMOD_RECURSE "${stage}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Last, after every change to the folder: touch sets the time of the files and then of the folders holding them.
execute_process(COMMAND touch -h -d "@${epoch}" ${staged_files} ${staged_folders} "${stage}"
    WORKING_DIRECTORY "${stage}" RESULT_VARIABLE touch_result)
if(NOT touch_result EQUAL 0)
    message(FATAL_ERROR "Cannot set the time of the staged files in ${stage}")
endif()

if(CPACK_GENERATOR STREQUAL "NSIS")
    # Install: each folder's files after a SetOutPath to it. Uninstall: the files, then the folders, deepest first.
    set(install "")
    set(uninstall "")
    set(current_folder "")
    foreach(file IN LISTS staged_files)
        get_filename_component(folder "${file}" DIRECTORY)
        string(REPLACE "/" "\\" windows_file "${file}")
        string(REPLACE "/" "\\" windows_folder "${folder}")
        if(NOT folder STREQUAL current_folder OR install STREQUAL "")
            if(folder STREQUAL "")
                string(APPEND install "  SetOutPath \"$INSTDIR\"\n")
            else()
                string(APPEND install "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            endif()
            set(current_folder "${folder}")
        endif()
        string(APPEND install "  File \"\${INST_DIR}\\${windows_file}\"\n")
        string(APPEND uninstall "  Delete \"$INSTDIR\\${windows_file}\"\n")
    endforeach()
    string(APPEND install "  SetOutPath \"$INSTDIR\"\n")
    list(REVERSE staged_folders)
    foreach(folder IN LISTS staged_folders)
        string(REPLACE "/" "\\" windows_folder "${folder}")
        string(APPEND uninstall "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
    endforeach()
    set(CPACK_QUORIX_NSIS_INSTALL "${install}")
    set(CPACK_QUORIX_NSIS_UNINSTALL "${uninstall}")
endif()
