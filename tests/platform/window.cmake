# Window and control layer under Wine: real windows in the headless display.
# Tests that type and click share the one keyboard and mouse of the display: they never run at the same time.
quorix_add_test(platform_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowTest.cpp
    LIBS quorix_platform WINDOWS_ONLY GUI)
quorix_add_test(platform_control_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlTest.cpp
    LIBS quorix_platform WINDOWS_ONLY GUI)
# Tests that change per-user system settings (visual styles, screen resolution) for a child process they start.
if(QUORIX_WINDOWS)
    add_executable(platform_window_child ${CMAKE_CURRENT_LIST_DIR}/WindowSystemChild.cpp
        ${PROJECT_SOURCE_DIR}/resources/manifest_only.rc)
    target_link_libraries(platform_window_child PRIVATE quorix_platform uxtheme GTest::gtest_main quorix_options)
endif()
quorix_add_test(platform_window_system_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowSystemTest.cpp
    LIBS advapi32 WINDOWS_ONLY PROPERTIES RUN_SERIAL TRUE)
if(QUORIX_WINDOWS)
    add_dependencies(platform_window_system_tests platform_window_child)
endif()
