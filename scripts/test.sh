#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the C++ files (scripts/check-format.sh), then builds and runs
# every test:
#   1. the portable core, natively, under AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. the fuzz targets (clang, libFuzzer), each for a bounded time;
#   3. the Windows x64 build and its tests under Wine in a headless X display, the packages among them (made twice,
#      in two folders, and compared byte for byte).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/deps.sh"
jobs=$(nproc)

echo "== Formatting"
"$root/scripts/check-format.sh"

echo "== Native build of the core (ASan + UBSan)"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs" || { "$root/scripts/show-failures.sh" "$root/build/native"; exit 1; }

echo "== Fuzzing"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
"$root/scripts/fuzz.sh" "$root/build/fuzz"

echo "== Windows build, tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$root/build/windows/wineprefix"
ctest --preset windows -j "$jobs" || { "$root/scripts/show-failures.sh" "$root/build/windows"; exit 1; }
