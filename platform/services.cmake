# Clipboard, path, shell and system services (Windows only).
if(QUORIX_WINDOWS)
    target_sources(quorix_platform PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/Clipboard.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Paths.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Shell.cpp
        ${CMAKE_CURRENT_LIST_DIR}/System.cpp)
endif()
