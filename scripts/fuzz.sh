#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time on its corpus in fuzz/corpus/<name>/, with its
# dictionary fuzz/dict/<name>.dict. A crash, a hang or a sanitizer report fails the run.
# Usage: fuzz.sh <fuzz build dir> [seconds per target] [--merge]
# With --merge every target runs to the end even after a finding (the failing input is kept in
# <build dir>/findings/), and each corpus is replaced by the minimised merge of itself and what the run found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-${QUORIX_FUZZ_SECONDS:-15}}
merge=${3:-}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
    echo "No fuzz targets built yet."
    exit 0
fi
findings="$build/findings"
failed=()
for target in "${targets[@]}"; do
    [[ -x $target && ! -d $target ]] || continue
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    dict="$root/fuzz/dict/${name#fuzz_}.dict"
    # New inputs go to $work/new; the logs stay outside every corpus folder.
    work=$(mktemp -d)
    mkdir -p "$corpus" "$findings" "$work/new"
    echo "-- $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$dict" -artifact_prefix="$findings/$name-" "$work/new" "$corpus" 2>"$work/log"; then
        tail -n 60 "$work/log"
        echo "$name FAILED (input kept in $findings/)"
        [[ $merge == --merge ]] || exit 1
        failed+=("$name")
    fi
    # Executions, and the coverage (cov: edges, ft: features) of the last status line.
    grep -E '^stat::number_of_executed_units' "$work/log" || true
    grep -E '^#[0-9]+.* cov: ' "$work/log" | tail -n 1 || true
    if [[ $merge == --merge ]]; then
        minimised="$work/minimised"
        mkdir "$minimised"
        "$target" -merge=1 -timeout=10 -rss_limit_mb=2048 "$minimised" "$corpus" "$work/new" 2>"$work/merge.log"
        grep -E 'MERGE-OUTER: [0-9]+ new files' "$work/merge.log" || true
        rm -f "$corpus"/*
        cp "$minimised"/* "$corpus"/
        echo "$name corpus: $(ls "$corpus" | wc -l) files"
    fi
    rm -rf "$work"
done
if ((${#failed[@]} > 0)); then
    echo "Findings in: ${failed[*]}"
    exit 1
fi
