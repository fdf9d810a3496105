# The system's random generator, used by the portable random source in quorix_core.
if(QUORIX_WINDOWS)
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SystemRandom_win.cpp)
else()
    target_sources(quorix_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SystemRandom_posix.cpp)
endif()
