# Clipboard, path, shell and system services (Windows only).
if(QUORIX_WINDOWS)
    target_sources(quorix_platform PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/Clipboard.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Paths.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Shell.cpp)
    # Loading system libraries is also needed by the core's random source (bcrypt.dll), so it lives there.
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/System.cpp)
endif()
