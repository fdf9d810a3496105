#!/usr/bin/env bash
# check_imports.sh <exe>
# Passes when every DLL that the executable imports is one that every Windows x64 ships, so the program runs
# from a bare folder: no C++ or GCC runtime DLLs (libstdc++, libgcc, libwinpthread, libssp). Reads the import
# table with objdump. Exit code 0: all imports allowed; 1: a DLL is not allowed; 2: the file cannot be read.
set -uo pipefail
objdump=${QUORIX_OBJDUMP:-x86_64-w64-mingw32-objdump}
exe=${1:?usage: check_imports.sh <exe>}

# System DLLs present on every Windows x64 from Vista on (lower case).
allowed=(
    kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll shlwapi.dll ole32.dll
    oleaut32.dll advapi32.dll bcrypt.dll uxtheme.dll msvcrt.dll ntdll.dll imm32.dll
)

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
    [[ $name == api-ms-win-crt-*.dll ]] && return 0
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
        echo "REJECTED $dll: not a system DLL"
        status=1
    fi
done
if ! printf '%s\n' "${imports[@]}" | grep -qix 'kernel32.dll'; then
    echo "REJECTED: KERNEL32.dll is missing from the import table, which is not a plausible Windows program"
    status=1
fi
exit $status
