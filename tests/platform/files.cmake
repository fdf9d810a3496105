# Tests of the UTF-8 conversion and the text-file writer (portable: both builds, the Windows one under Wine).
quorix_add_test(platform_utf8_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/Utf8Test.cpp LIBS quorix_core)
quorix_add_test(platform_text_file_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextFileTest.cpp LIBS quorix_core)
