# UTF-8 conversion and text-file buffering (portable); opening preference files and the system's part of the
# text-file writer (one implementation per system).
target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Utf8.cpp ${CMAKE_CURRENT_LIST_DIR}/TextFile.cpp)
if(QUORIX_WINDOWS)
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PreferenceFile_win.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TextFile_win.cpp)
else()
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PreferenceFile_posix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TextFile_posix.cpp)
endif()
