# Compiler and linker options shared by every target of the project.
add_library(quorix_options INTERFACE)
# A record filled with braces must name every field or leave it to its default member initialiser: a field added
# without one (PasswordRules, Settings) stops the build wherever a record is filled, instead of a warning that scrolls
# past. Every build, the fuzz build's clang included.
target_compile_options(quorix_options INTERFACE -Wmissing-field-initializers -Werror=missing-field-initializers)
# Generated headers and resources (QuorixVersion.h, Quorix.manifest); windres looks for resource files there too.
target_include_directories(quorix_options INTERFACE ${QUORIX_GENERATED_DIR})

if(QUORIX_WINDOWS)
    # Unicode Win32, Windows 7 API level (the program runs on Vista and later; newer calls are looked up).
    target_compile_definitions(quorix_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
        _WIN32_WINNT=0x0601 WINVER=0x0601 _FORTIFY_SOURCE=2)
    target_compile_options(quorix_options INTERFACE -Wall -Wextra -fstack-protector-strong)
    # Size: optimised for size (nothing in the program is bound by speed: one password per click), and each
    # function and object in a section of its own, so that the linker drops what nothing uses. Quorix.exe is also
    # optimised as a whole when it is linked (quorix_program_code, quorix_link_whole_program below).
    target_compile_options(quorix_options INTERFACE -Os -ffunction-sections -fdata-sections)
    target_link_options(quorix_options INTERFACE -Wl,--gc-sections)
    # Static: the program and its tests need nothing but Windows. Hardened PE flags.
    target_link_options(quorix_options INTERFACE -static -static-libgcc -static-libstdc++
        -fstack-protector-strong
        -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
    # No link time in the PE header: the same sources give the same bytes whenever and wherever they are built.
    target_link_options(quorix_options INTERFACE -Wl,--no-insert-timestamp)
    target_link_libraries(quorix_options INTERFACE ssp)
else()
    target_compile_options(quorix_options INTERFACE -Wall -Wextra)
    if(QUORIX_SANITIZE)
        target_compile_options(quorix_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
            -fno-omit-frame-pointer)
        target_link_options(quorix_options INTERFACE -fsanitize=address,undefined)
    endif()
    if(QUORIX_FUZZ)
        # Coverage for libFuzzer in every file of the fuzz build, the core under test included: without it the
        # fuzzer sees only the harness and cannot steer into the parsers. The fuzz targets link libFuzzer itself.
        target_compile_options(quorix_options INTERFACE -fsanitize=fuzzer-no-link)
    endif()
endif()

# Link-time optimisation of Quorix.exe. The code of the program's libraries (linked PRIVATE to this target) is
# compiled to machine code and to the compiler's intermediate form at once ("fat" objects). A target marked by
# quorix_link_whole_program is optimised as one whole when it is linked; every other target (the tests,
# quorix-cli) links with -fno-lto, which takes the objects' ordinary machine code, so those links stay quick.
# The compile options do not reach the targets that link these libraries.
add_library(quorix_program_code INTERFACE)
if(QUORIX_WINDOWS)
    target_compile_options(quorix_program_code INTERFACE -flto -ffat-lto-objects)
    # One partition: the program is small, so splitting it for parallel compilation gains nothing, and the result
    # does not depend on how the compiler would split it.
    set(whole_program "$<BOOL:$<TARGET_PROPERTY:QUORIX_WHOLE_PROGRAM>>")
    target_link_options(quorix_options INTERFACE "$<IF:${whole_program},-flto,-fno-lto>"
        "$<${whole_program}:-flto-partition=none>")
endif()

# Links target as one whole program from the intermediate form of its objects (Windows build).
function(quorix_link_whole_program target)
    set_target_properties(${target} PROPERTIES QUORIX_WHOLE_PROGRAM ON)
    target_link_libraries(${target} PRIVATE quorix_program_code)
endfunction()
