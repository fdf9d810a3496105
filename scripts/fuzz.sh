#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time on its corpus. A crash, a hang or a sanitizer
# report fails the run. Usage: fuzz.sh <fuzz build dir> [seconds per target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-${QUORIX_FUZZ_SECONDS:-15}}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
    echo "No fuzz targets built yet."
    exit 0
fi
for target in "${targets[@]}"; do
    [[ -x $target && ! -d $target ]] || continue
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    mkdir -p "$corpus"
    echo "-- $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        "$work" "$corpus" 2>"$work/log" || { tail -n 60 "$work/log"; echo "$name FAILED"; exit 1; }
    grep -E '^(Done|#[0-9]+ +DONE)' "$work/log" | tail -n 1 || true
    rm -rf "$work"
done
