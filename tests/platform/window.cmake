# Window and control layer under Wine: real windows in the headless display.
quorix_add_test(platform_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowTest.cpp
    LIBS quorix_platform WINDOWS_ONLY GUI)
quorix_add_test(platform_control_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlTest.cpp
    LIBS quorix_platform WINDOWS_ONLY GUI)
