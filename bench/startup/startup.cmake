# Programs of the start-up benchmark (bench/startup/run.sh), built with the options of Quorix.exe. Not part of
# the default build.
add_executable(quorix_startup_probe EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
target_link_libraries(quorix_startup_probe PRIVATE quorix_options psapi)
target_link_options(quorix_startup_probe PRIVATE -municode)

add_executable(quorix_minimal_window WIN32 EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
target_link_libraries(quorix_minimal_window PRIVATE quorix_options)
target_link_options(quorix_minimal_window PRIVATE -municode -mwindows)

# The minimal window with Quorix's manifest and one control of each common-controls kind Quorix shows: the floor
# that the libraries Quorix needs set, measured beside the minimal window.
add_executable(quorix_controls_window WIN32 EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/controls_window.cpp
    ${PROJECT_SOURCE_DIR}/resources/manifest_only.rc)
target_link_libraries(quorix_controls_window PRIVATE quorix_options comctl32)
target_link_options(quorix_controls_window PRIVATE -municode -mwindows)
