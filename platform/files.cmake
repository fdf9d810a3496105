# UTF-8 conversion (portable), opening preference files and writing text files (one implementation per system).
target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Utf8.cpp)
if(QUORIX_WINDOWS)
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PreferenceFile_win.cpp)
else()
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PreferenceFile_posix.cpp)
endif()
