#!/usr/bin/env bash
# check_no_seeded_source.sh <program.exe>
#
# Fails when the program holds code of the seeded (reproducible) random source, which only tests, benchmarks and
# fuzz targets may link. Looks at the program's symbols, so the program must be built with them (it is: the
# Windows build keeps debug information).
set -euo pipefail
program=$1
nm=x86_64-w64-mingw32-nm
symbols=$("$nm" -C "$program") || exit 2
if [ -z "$symbols" ]; then
    echo "NO SYMBOLS in $program: cannot check"
    exit 2
fi
if grep -q 'quorix::SeededSource::' <<<"$symbols"; then
    echo "REJECTED $program holds the seeded random source"
    exit 1
fi
echo "OK $program holds no seeded random source"
