# Windows, events, timers and controls (Windows only).
if(QUORIX_WINDOWS)
    target_sources(quorix_platform PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/Window.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WindowEvents.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Controls.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ControlAccess.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ControlFonts.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ControlHyperlink.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ControlSpin.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ControlStatusBar.cpp)
endif()
