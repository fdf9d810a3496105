# The package time, for reproducible packages: sets the environment's SOURCE_DATE_EPOCH (seconds since 1970, UTC)
# for cpack and the tools it runs. Read from CPackPerGenerator.cmake, before cpack stages and strips the files: strip
# writes this time into the programs' headers, ReproducibleStage.cmake gives it to every staged file.
#   - SOURCE_DATE_EPOCH as set by the caller, when it is a number;
#   - else the time of the last commit of the source folder (git log -1 --format=%ct);
#   - else, outside a git checkout, 315532800 (1980-01-01, the earliest time a ZIP can hold).
if("$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    return()
endif()
set(epoch "")
find_program(QUORIX_GIT git)
if(QUORIX_GIT)
    execute_process(COMMAND ${QUORIX_GIT} -C ${CPACK_QUORIX_SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
    if(NOT git_result EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        set(epoch "")
    endif()
endif()
if(epoch STREQUAL "")
    set(epoch 315532800)
    message(STATUS "Package time: ${epoch} (1980-01-01; ${CPACK_QUORIX_SOURCE_DIR} is no git checkout)")
else()
    message(STATUS "Package time: ${epoch} (the last commit)")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
