#!/usr/bin/env bash
# check_imports.sh [--known-dlls] <exe>
# Passes when every DLL that the executable imports is one that every Windows x64 ships, so the program runs
# from a bare folder: no C++ or GCC runtime DLLs (libstdc++, libgcc, libwinpthread, libssp). Reads the import
# table with objdump.
#
# --known-dlls is stricter: every imported DLL must be one that Windows never looks for in the program's folder.
# The loader resolves the import table before the program's first instruction, so the program cannot restrict
# the search for these DLLs itself; only Windows' "known DLLs" (always taken from the system folder), ntdll and
# DLLs that the program's manifest redirects (common controls 6) are safe there. Any other system DLL must be
# loaded later, after the search has been restricted to the system folder (delay-loaded or looked up), or a DLL
# of that name planted beside the program would be loaded in its place.
#
# Exit code 0: all imports allowed; 1: a DLL is not allowed; 2: the file cannot be read.
set -uo pipefail
objdump=${QUORIX_OBJDUMP:-x86_64-w64-mingw32-objdump}
known_only=0
if [[ ${1:-} == --known-dlls ]]; then
    known_only=1
    shift
fi
exe=${1:?usage: check_imports.sh [--known-dlls] <exe>}

# Known DLLs of every Windows x64 from Vista to 11, plus ntdll and the manifest-redirected comctl32 (lower case).
known=(
    kernel32.dll user32.dll gdi32.dll advapi32.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll comdlg32.dll
    msvcrt.dll imm32.dll msctf.dll rpcrt4.dll setupapi.dll ws2_32.dll psapi.dll imagehlp.dll nsi.dll
    normaliz.dll wldap32.dll difxapi.dll clbcatq.dll ntdll.dll comctl32.dll
)
# System DLLs present on every Windows x64 from Vista on (lower case).
allowed=("${known[@]}" bcrypt.dll uxtheme.dll)
if ((known_only)); then
    allowed=("${known[@]}")
fi

if ! dump=$("$objdump" -p "$exe" 2>&1); then
    echo "cannot read $exe: $dump"
    exit 2
fi
mapfile -t imports < <(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$dump" | tr -d '\r')
if ((${#imports[@]} == 0)); then
    echo "$exe: no import table found"
    exit 2
fi

is_allowed() {
    local name=${1,,}
    ((!known_only)) && [[ $name == api-ms-win-crt-*.dll ]] && return 0
    local a
    for a in "${allowed[@]}"; do
        [[ $name == "$a" ]] && return 0
    done
    return 1
}

status=0
for dll in "${imports[@]}"; do
    if is_allowed "$dll"; then
        echo "ok       $dll"
    else
        if ((known_only)); then
            echo "REJECTED $dll: Windows looks for it in the program's folder first"
        else
            echo "REJECTED $dll: not a system DLL"
        fi
        status=1
    fi
done
if ! printf '%s\n' "${imports[@]}" | grep -qix 'kernel32.dll'; then
    echo "REJECTED: KERNEL32.dll is missing from the import table, which is not a plausible Windows program"
    status=1
fi
exit $status
