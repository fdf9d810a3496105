# Tests of the clipboard, path, shell and system services, under Wine against the real API. The helper programs
# are built beside the test programs, where the tests look for them.
if(QUORIX_WINDOWS)
    add_executable(quorix_clipboard_holder ClipboardHolder.cpp)
    target_link_libraries(quorix_clipboard_holder PRIVATE quorix_options shell32)
    add_executable(quorix_marker_writer MarkerWriter.cpp)
    target_link_libraries(quorix_marker_writer PRIVATE quorix_options)
    add_executable(quorix_services_probe ServicesProbe.cpp)
    target_link_libraries(quorix_services_probe PRIVATE quorix_platform quorix_options shell32)
    add_library(quorixprobe SHARED ProbeLibrary.cpp)
    set_target_properties(quorixprobe PROPERTIES PREFIX "")
    target_link_libraries(quorixprobe PRIVATE quorix_options)

    quorix_add_test(platform_paths_tests SOURCES PathsTest.cpp LIBS quorix_platform WINDOWS_ONLY)
    add_dependencies(platform_paths_tests quorix_services_probe)
    quorix_add_test(platform_clipboard_tests SOURCES ClipboardTest.cpp LIBS quorix_platform WINDOWS_ONLY
        PROPERTIES RESOURCE_LOCK desktop)
    add_dependencies(platform_clipboard_tests quorix_clipboard_holder)
    quorix_add_test(platform_shell_tests SOURCES ShellTest.cpp LIBS quorix_platform WINDOWS_ONLY)
    add_dependencies(platform_shell_tests quorix_marker_writer)
    quorix_add_test(platform_system_tests SOURCES SystemTest.cpp LIBS quorix_platform WINDOWS_ONLY)
    add_dependencies(platform_system_tests quorix_services_probe quorixprobe)
endif()
