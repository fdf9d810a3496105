# quorix_add_test(<name> SOURCES <files...> [LIBS <libs...>] [PROPERTIES <test properties...>] [WINDOWS_ONLY]
#                 [NATIVE_ONLY] [GUI])
#
# Builds one GoogleTest program and registers its cases with CTest. Under the Windows build the cases are listed
# and run through Wine (CMAKE_CROSSCOMPILING_EMULATOR). GUI tests carry the program's manifest so that they get
# version 6 of the common controls, like the program itself. PROPERTIES are added to every case.
function(quorix_add_test name)
    cmake_parse_arguments(ARG "WINDOWS_ONLY;NATIVE_ONLY;GUI" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    if(ARG_WINDOWS_ONLY AND NOT QUORIX_WINDOWS)
        return()
    endif()
    if(ARG_NATIVE_ONLY AND QUORIX_WINDOWS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI AND QUORIX_WINDOWS)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/resources/manifest_only.rc)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main quorix_options)
    target_compile_definitions(${name} PRIVATE QUORIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        QUORIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Tests that open windows or use the clipboard share the keyboard focus, the mouse and the clipboard of one
    # display: they all take the one lock "desktop" (GUI adds it; others name it in PROPERTIES), so no two of
    # them run at the same time.
    set(properties ${ARG_PROPERTIES})
    if(ARG_GUI)
        list(APPEND properties RESOURCE_LOCK desktop)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 180
        PROPERTIES TIMEOUT 120 LABELS "${name}" ${properties})
endfunction()
