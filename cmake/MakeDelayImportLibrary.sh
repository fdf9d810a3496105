#!/usr/bin/env bash
# MakeDelayImportLibrary.sh <nm> <dlltool> <import library> <dll name> <output>
# Makes a delay-import library of the DLL from the toolchain's import library: every function that the import
# library names, called through the runtime's delay-load helper, which loads the DLL at the first call.
set -euo pipefail
nm=$1 dlltool=$2 import_library=$3 dll=$4 output=$5
def=$output.def
{
    echo "LIBRARY $dll"
    echo "EXPORTS"
    "$nm" -g --defined-only "$import_library" 2>/dev/null | sed -n 's/^[0-9a-f]* I __imp_//p' | LC_ALL=C sort -u
} >"$def"
if (($(wc -l <"$def") < 3)); then
    echo "$import_library names no function" >&2
    exit 1
fi
mkdir -p "$(dirname "$output")"
"$dlltool" --input-def "$def" --output-delaylib "$output" --dllname "$dll"
