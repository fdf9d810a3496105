#!/usr/bin/env bash
# The long fuzz run (not part of CI): builds the fuzz targets, runs each of them in turn for the given number of
# minutes on its corpus, keeps going after a finding, and merges what each run found into its minimised corpus in
# fuzz/corpus/. Failing inputs stay in build/fuzz/findings/. Usage: fuzz-long.sh [minutes per target, default 10]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2
"$root/scripts/fuzz.sh" "$root/build/fuzz" $((minutes * 60)) --merge
