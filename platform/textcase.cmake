# Upper- and lower-casing of text: Windows' own in the Windows build, a portable table in the native build.
if(QUORIX_WINDOWS)
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TextCase_win.cpp)
else()
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TextCase_posix.cpp)
endif()
