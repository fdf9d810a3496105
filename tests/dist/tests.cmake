# Checks of what is shipped, in the Windows build:
#   - Quorix.exe and quorix-cli.exe need no DLL beyond those of Windows, and carries ASLR (high entropy), DEP, relocations and the
#     stack protector; every file of the program is compiled with the hardening flags. Sample programs show
#     that these file checks do reject a program that lacks them.
#   - The packages: cpack makes the ZIP and the installer (the fixture quorix_package); the ZIP's content is
#     checked, the installer script starts no program, and the installer is installed, run and uninstalled under
#     Wine, and refuses folders outside Program Files. Made again in another folder, both packages are the same
#     bytes. The installer has every text of ours in every language of the table, its Start-menu names are file
#     names and the help pages' names, and it speaks the language of the user's locale (run under fr_CA).
#   - Quorix.exe and the test programs link the library's own error functions; Quorix.exe replaces only the
#     terminate handler. The stripped Quorix.exe in the ZIP is at most 400 KiB.
#   - Ending the Windows session saves the settings and empties the clipboard.
#   - Both programs carry a load configuration that keeps the DLLs of the import tables to the system folder.
#   - A DLL planted in the program's folder is not loaded (the import table names only DLLs that Windows never
#     looks for there; under Wine the planting test itself cannot tell, see DllSearchTest.cpp), and Wine's loader
#     trace shows that neither program looks for a DLL there once the import table is resolved.
if(NOT QUORIX_WINDOWS OR NOT TARGET Quorix)
    return()
endif()
set(dist_dir ${CMAKE_CURRENT_LIST_DIR})

# --- Executable files -------------------------------------------------------------------------------------------
# A program linked the toolchain's default way (C++ and GCC runtime DLLs), and one linked statically without the
# hardening flags.
add_executable(dist_sample_dynamic ${dist_dir}/samples/RuntimeUser.cpp)
add_executable(dist_sample_unhardened ${dist_dir}/samples/RuntimeUser.cpp)
target_link_options(dist_sample_unhardened PRIVATE -static
    -Wl,--disable-dynamicbase -Wl,--disable-high-entropy-va -Wl,--disable-nxcompat)

add_test(NAME dist.imports COMMAND bash ${dist_dir}/check_imports.sh $<TARGET_FILE:Quorix>)
add_test(NAME dist.imports_known_dlls COMMAND bash ${dist_dir}/check_imports.sh --known-dlls $<TARGET_FILE:Quorix>)
add_test(NAME dist.hardening COMMAND bash ${dist_dir}/check_hardening.sh $<TARGET_FILE:Quorix>)
# quorix-cli.exe ships beside Quorix.exe and passes the same checks.
add_test(NAME dist.cli_imports COMMAND bash ${dist_dir}/check_imports.sh $<TARGET_FILE:quorix-cli>)
add_test(NAME dist.cli_imports_known_dlls COMMAND bash ${dist_dir}/check_imports.sh --known-dlls
    $<TARGET_FILE:quorix-cli>)
add_test(NAME dist.cli_hardening COMMAND bash ${dist_dir}/check_hardening.sh $<TARGET_FILE:quorix-cli>)
# A console program: started from a console it writes there, and the console waits for it.
add_test(NAME dist.cli_console_subsystem COMMAND bash -c
    "x86_64-w64-mingw32-objdump -p \"$1\" | grep -E '^Subsystem[[:space:]]+00000003'" check $<TARGET_FILE:quorix-cli>)
add_test(NAME dist.build_flags COMMAND ${CMAKE_COMMAND} -DCOMPILE_COMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR} "-DDIRS=app;cli;generator;settings;i18n;platform"
    -P ${dist_dir}/CheckBuildFlags.cmake)
# The program draws only from the system's generator: the seeded source is not linked into it. A test program that
# uses the seeded source shows that the check sees it.
add_test(NAME dist.no_seeded_source COMMAND bash ${dist_dir}/check_no_seeded_source.sh $<TARGET_FILE:Quorix>)
add_test(NAME dist.no_seeded_source_rejects_a_test_program
    COMMAND bash ${dist_dir}/expect_reject.sh "REJECTED .* holds the seeded random source"
        bash ${dist_dir}/check_no_seeded_source.sh $<TARGET_FILE:generator_tests>)
# The containers report errors through the library's own functions in Quorix.exe as in the test programs; the
# program replaces only the terminate handler (app/main.cpp). Read from the link maps of Quorix.exe and of a test
# program that links the same libraries.
target_link_options(app_main_window_tests PRIVATE
    "-Wl,-Map=$<TARGET_FILE_DIR:app_main_window_tests>/app_main_window_tests.map")
add_test(NAME dist.library_links COMMAND bash ${dist_dir}/check_library_links.sh --own-terminate-handler
    $<TARGET_FILE_DIR:Quorix>/Quorix.map)
add_test(NAME dist.library_links_tests COMMAND bash ${dist_dir}/check_library_links.sh
    $<TARGET_FILE_DIR:app_main_window_tests>/app_main_window_tests.map)
# Documents open only through the shell: the program imports nothing that starts a program directly. A test program
# that starts programs shows that the check sees it.
add_test(NAME dist.no_process_start COMMAND bash ${dist_dir}/check_no_process_start.sh $<TARGET_FILE:Quorix>)
add_test(NAME dist.no_process_start_rejects_a_test_program
    COMMAND bash ${dist_dir}/expect_reject.sh "REJECTED .* imports: .*CreateProcessW"
        bash ${dist_dir}/check_no_process_start.sh $<TARGET_FILE:platform_paths_tests>)
# The shell and COM are loaded at their first use (F1, the link, an installed copy's folders), never at start: the
# program does not import them. A test program that uses the shell shows that the check sees the import.
add_test(NAME dist.no_shell_at_start COMMAND bash ${dist_dir}/check_no_shell_imports.sh $<TARGET_FILE:Quorix>)
add_test(NAME dist.no_shell_at_start_rejects_a_test_program
    COMMAND bash ${dist_dir}/expect_reject.sh "REJECTED .* imports at start: .*SHELL32"
        bash ${dist_dir}/check_no_shell_imports.sh $<TARGET_FILE:dist_dll_search_tests>)
# Both programs carry a load configuration whose DependentLoadFlags keep the import tables' DLLs to the system folder
# (Windows 10 1607 and later; Wine 8 ignores the field). A program without one is rejected.
add_test(NAME dist.load_config COMMAND bash ${dist_dir}/check_load_config.sh $<TARGET_FILE:Quorix>)
add_test(NAME dist.cli_load_config COMMAND bash ${dist_dir}/check_load_config.sh $<TARGET_FILE:quorix-cli>)
add_test(NAME dist.load_config_rejects_a_program_without_one
    COMMAND bash ${dist_dir}/expect_reject.sh "REJECTED .* has no load configuration"
        bash ${dist_dir}/check_load_config.sh $<TARGET_FILE:dist_sample_unhardened>)
add_test(NAME dist.imports_reject_runtime_dlls
    COMMAND bash ${dist_dir}/expect_reject.sh "REJECTED (libstdc\\+\\+-6|libgcc_s_seh-1)\\.dll"
        bash ${dist_dir}/check_imports.sh $<TARGET_FILE:dist_sample_dynamic>)
foreach(missing DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT __stack_chk_fail)
    add_test(NAME dist.hardening_rejects_without_${missing}
        COMMAND bash ${dist_dir}/expect_reject.sh "MISSING  ${missing}"
            bash ${dist_dir}/check_hardening.sh $<TARGET_FILE:dist_sample_unhardened>)
endforeach()
set_tests_properties(dist.imports dist.imports_known_dlls dist.hardening dist.build_flags dist.imports_reject_runtime_dlls
    dist.cli_imports dist.cli_imports_known_dlls dist.cli_hardening dist.cli_console_subsystem
    dist.load_config dist.cli_load_config dist.load_config_rejects_a_program_without_one
    dist.library_links dist.library_links_tests
    dist.no_seeded_source dist.no_seeded_source_rejects_a_test_program dist.no_process_start
    dist.no_process_start_rejects_a_test_program dist.no_shell_at_start dist.no_shell_at_start_rejects_a_test_program
    dist.hardening_rejects_without_DYNAMIC_BASE dist.hardening_rejects_without_HIGH_ENTROPY_VA
    dist.hardening_rejects_without_NX_COMPAT dist.hardening_rejects_without___stack_chk_fail
    PROPERTIES LABELS dist TIMEOUT 120)

# --- Programs driven under Wine ------------------------------------------------------------------------------------
add_library(dist_driver STATIC ${dist_dir}/DistDriver.cpp)
target_link_libraries(dist_driver PUBLIC quorix_options shell32)
target_include_directories(dist_driver PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(dist_driver PUBLIC QUORIX_EXE="$<TARGET_FILE:Quorix>"
    QUORIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

quorix_add_test(dist_session_end_tests SOURCES ${dist_dir}/SessionEndTest.cpp LIBS dist_driver comctl32
    WINDOWS_ONLY GUI PROPERTIES RUN_SERIAL TRUE)
add_dependencies(dist_session_end_tests Quorix)

add_library(dist_planted_dll SHARED ${dist_dir}/samples/PlantedDll.cpp)
target_link_libraries(dist_planted_dll PRIVATE quorix_options)
set_target_properties(dist_planted_dll PROPERTIES PREFIX "" OUTPUT_NAME planted)
add_executable(dist_library_loader ${dist_dir}/samples/LibraryLoader.cpp)
target_link_libraries(dist_library_loader PRIVATE quorix_options)
target_link_options(dist_library_loader PRIVATE -municode)
# Wine prefers a version.dll, zlib1.dll or imm32.dll that the search finds to its own (DllSearchTest.cpp says why).
quorix_add_test(dist_dll_search_tests SOURCES ${dist_dir}/DllSearchTest.cpp LIBS dist_driver
    WINDOWS_ONLY GUI PROPERTIES RUN_SERIAL TRUE ENVIRONMENT "WINEDLLOVERRIDES=version,zlib1,imm32=n,b")
target_compile_definitions(dist_dll_search_tests PRIVATE QUORIX_PLANTED_DLL="$<TARGET_FILE:dist_planted_dll>"
    QUORIX_LIBRARY_LOADER="$<TARGET_FILE:dist_library_loader>")
add_dependencies(dist_dll_search_tests Quorix dist_planted_dll dist_library_loader)
# Wine's loader trace: neither program looks for a DLL by name in its own folder, from the runtime's start-up on.
add_executable(dist_close_main_window ${dist_dir}/samples/CloseMainWindow.cpp)
target_link_libraries(dist_close_main_window PRIVATE dist_driver)
target_link_options(dist_close_main_window PRIVATE -municode)
add_test(NAME dist.loader_trace COMMAND bash ${dist_dir}/check_loader_trace.sh $<TARGET_FILE:Quorix>
    $<TARGET_FILE:dist_close_main_window>)
add_test(NAME dist.cli_loader_trace COMMAND bash ${dist_dir}/check_loader_trace.sh $<TARGET_FILE:quorix-cli>)
set_tests_properties(dist.loader_trace dist.cli_loader_trace PROPERTIES LABELS dist TIMEOUT 120
    RESOURCE_LOCK desktop)

# --- Packages ----------------------------------------------------------------------------------------------------
if(NOT QUORIX_PACKAGE_FILE_NAME)
    return()
endif()
set(dist_package_dir ${CMAKE_BINARY_DIR}/dist-package)
add_test(NAME dist.package COMMAND ${CMAKE_CPACK_COMMAND} -G "ZIP;NSIS" --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
    -B ${dist_package_dir})
set_tests_properties(dist.package PROPERTIES FIXTURES_SETUP quorix_package LABELS dist TIMEOUT 300)
add_test(NAME dist.package_contents
    COMMAND bash ${dist_dir}/check_package.sh ${dist_package_dir}/${QUORIX_PACKAGE_FILE_NAME}.zip ${PROJECT_SOURCE_DIR})
set_tests_properties(dist.package_contents PROPERTIES FIXTURES_REQUIRED quorix_package LABELS dist TIMEOUT 120)
# Reproducible: the packages made again from the same build in another folder (another time, time zone and umask)
# are the same bytes.
add_test(NAME dist.package_reproducible COMMAND bash ${dist_dir}/check_reproducible.sh
    ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${dist_package_dir} ${CMAKE_BINARY_DIR}/dist-package-again
    ${QUORIX_PACKAGE_FILE_NAME}.zip ${QUORIX_PACKAGE_FILE_NAME}-setup.exe)
set_tests_properties(dist.package_reproducible PROPERTIES FIXTURES_REQUIRED quorix_package LABELS dist TIMEOUT 300)
# Size: the stripped Quorix.exe as the ZIP ships it stays within 400 KiB. The goal was 256 KiB for the first
# release; the strength figure (its exact methods and bounds), the code-point path with its Unicode table, and the
# per-monitor scaling and capture exclusion of the window took it to about 306 KiB, already built for size (goal
# 320 KiB). Measured one change at a time against that, the round that screens what comes from outside added about
# 33 KiB: messages from other programs screened (4.5 KiB), the table of characters that show as themselves (5 KiB),
# settings read in every encoding Notepad writes and saved key by key (9 KiB), the save's retries and backup (2 KiB),
# the fitted password field with the failure handlers (4.5 KiB), the delay-loaded user-interface DLLs with the load
# configuration (4.5 KiB), with the strength figure's step budget 1.5 KiB smaller (goal 352 KiB, 340 KiB used).
# Numbers in the grammar of every language (the plural rules, the lookup of a text's form, the English forms and the
# captions that follow their fields) added 4.5 KiB. The word mode added about 43 KiB (344.5 to 387.5 KiB): the
# window's frame with the drop-down control and its screening, finding, reading and checking word lists with the
# letter tables of every plane, the passphrase generator and its figure. The goal is now 400 KiB.
add_test(NAME dist.program_size COMMAND bash ${dist_dir}/check_size.sh
    ${dist_package_dir}/${QUORIX_PACKAGE_FILE_NAME}.zip Quorix/Quorix.exe 409600)
set_tests_properties(dist.program_size PROPERTIES FIXTURES_REQUIRED quorix_package LABELS dist TIMEOUT 60)
# The installer script as makensis compiled it starts no program (the installer runs elevated); a sample script
# that does is rejected.
add_test(NAME dist.installer_script COMMAND bash ${dist_dir}/check_installer_script.sh
    ${dist_package_dir}/_CPack_Packages/win64/NSIS/project.nsi)
set_tests_properties(dist.installer_script PROPERTIES FIXTURES_REQUIRED quorix_package LABELS dist TIMEOUT 60)
foreach(launch MUI_FINISHPAGE_RUN Exec)
    add_test(NAME dist.installer_script_rejects_${launch}
        COMMAND bash ${dist_dir}/expect_reject.sh "ELEVATED LAUNCH .*:[[:space:]]*(!define )?${launch} "
            bash ${dist_dir}/check_installer_script.sh ${dist_dir}/samples/ElevatedLaunch.nsi)
    set_tests_properties(dist.installer_script_rejects_${launch} PROPERTIES LABELS dist TIMEOUT 60)
endforeach()

# The installer's languages as makensis reads the generated script (makensis itself treats warnings as errors,
# Packaging.cmake, so a text that one language lacks already stops the package).
add_test(NAME dist.installer_languages COMMAND python3 ${dist_dir}/check_installer_languages.py
    ${dist_package_dir}/_CPack_Packages/win64/NSIS/project.nsi ${PROJECT_SOURCE_DIR})
set_tests_properties(dist.installer_languages PROPERTIES FIXTURES_REQUIRED quorix_package LABELS dist TIMEOUT 60)

# Installs into the shared Wine prefix (Program Files, the registry, the Start menu): runs alone.
quorix_add_test(dist_install_tests SOURCES ${dist_dir}/InstallTest.cpp LIBS dist_driver quorix_core advapi32 ole32 uuid
    WINDOWS_ONLY GUI PROPERTIES RUN_SERIAL TRUE FIXTURES_REQUIRED quorix_package TIMEOUT 300)
target_compile_definitions(dist_install_tests PRIVATE
    QUORIX_INSTALLER="${dist_package_dir}/${QUORIX_PACKAGE_FILE_NAME}-setup.exe")
# The installer's language under another locale: the Start-menu entry, the directory page's refusal and the
# installer's and the uninstaller's refusal while a copy runs, in French, which fr_CA takes by the regional fallback.
# Wine takes a process's locale from the Unix environment it starts in; the locales are built by the fixture
# quorix_locales (tests/app/CMakeLists.txt, which lists fr_CA). Wine's display language follows the same setting, so
# a display language other than the locale's (Windows allows it) cannot be shown here.
add_test(NAME dist.install_in_locale.fr_CA COMMAND dist_install_tests
    "--gtest_filter=InstallTest.InstallRunAndUninstall:InstallTest.DirectoryPageExplainsAndKeepsAFolderOutsideProgramFiles:InstallTest.RefusesInTheLocalesLanguageWhileACopyRuns")
set_tests_properties(dist.install_in_locale.fr_CA PROPERTIES
    ENVIRONMENT "LANG=fr_CA.UTF-8;LOCPATH=${CMAKE_BINARY_DIR}/locales"
    FIXTURES_REQUIRED "quorix_package;quorix_locales" RUN_SERIAL TRUE RESOURCE_LOCK desktop LABELS dist TIMEOUT 300)
