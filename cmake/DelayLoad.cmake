# The user-interface DLLs of Quorix.exe (user32, gdi32, comctl32), loaded at the first call into them rather than
# while the loader resolves the import table.
#
# The loader resolves the import table before any code of the program runs, with the default search, which looks
# in the program's folder first; the search is restricted to the system folder only afterwards
# (platform/system/DllSearchAtLoad_win.cpp). The DLLs that these three import in turn are then looked for in the
# program's folder as well: under Wine user32.dll imports version.dll and comctl32.dll imports imm32.dll, and
# neither is a "known DLL" there. Loaded at their first call, after the restriction, they and everything they
# import come from the system folder. (The load configuration's DependentLoadFlags,
# platform/system/LoadConfig_win.cpp, do the same for the import table on Windows 10 1607 and later.)
#
# A target whose property QUORIX_DELAY_LOAD_UI is ON links the delay-import libraries made here from the
# toolchain's import libraries; every other target links the ordinary ones. Use ${quorix_user32_library} and
# the like where a library names these DLLs.
if(NOT QUORIX_WINDOWS)
    return()
endif()

set(delay_dir ${CMAKE_BINARY_DIR}/delay-import)
set(delay_outputs)
foreach(dll user32 gdi32 comctl32)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${dll}.a OUTPUT_VARIABLE import_library
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(output ${delay_dir}/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${output}
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/MakeDelayImportLibrary.sh ${CMAKE_NM} ${CMAKE_DLLTOOL}
            ${import_library} ${dll}.dll ${output}
        DEPENDS ${import_library} ${CMAKE_CURRENT_LIST_DIR}/MakeDelayImportLibrary.sh
        COMMENT "Making the delay-import library of ${dll}.dll" VERBATIM)
    list(APPEND delay_outputs ${output})
    set(quorix_${dll}_library "$<IF:$<BOOL:$<TARGET_PROPERTY:QUORIX_DELAY_LOAD_UI>>,${output},${dll}>")
endforeach()
add_custom_target(quorix_delay_import_libraries DEPENDS ${delay_outputs})

# Links target with the user-interface DLLs delay-loaded.
function(quorix_delay_load_ui target)
    set_target_properties(${target} PROPERTIES QUORIX_DELAY_LOAD_UI ON)
    add_dependencies(${target} quorix_delay_import_libraries)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${delay_outputs})
endfunction()
