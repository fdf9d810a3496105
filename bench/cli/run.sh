#!/usr/bin/env bash
# bench/cli/run.sh [runs]
# Passwords per second of `quorix-cli -n 1000000 > /dev/null` (native Release build of the bench preset, the
# default rules), against the generator benchmark's default-rules figure (BM_RequiredDefault of bench_generator)
# measured in the same run, and their ratio: how much the program adds to making the passwords (start-up,
# argument checks, UTF-8, buffered writes). The program's figure is the best of `runs` runs (default 5). A
# benchmark, not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
count=1000000
cd "$root"

"$root/scripts/deps.sh"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target quorix-cli bench_generator >/dev/null
build=$root/build/bench

generator=$("$build/bench/bench_generator" --benchmark_filter='^BM_RequiredDefault$' --benchmark_format=json \
    --benchmark_min_time=2 2>/dev/null | python3 -c '
import json, sys
print(json.load(sys.stdin)["benchmarks"][0]["items_per_second"])')

best=""
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$build/cli/quorix-cli" -n "$count" >/dev/null
    end=$(date +%s%N)
    elapsed=$((end - start))
    if [[ -z $best ]] || ((elapsed < best)); then
        best=$elapsed
    fi
done

python3 - "$generator" "$best" "$count" <<'PY'
import sys
generator, nanoseconds, count = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
program = count / (nanoseconds / 1e9)
print(f"generator (BM_RequiredDefault):      {generator:12,.0f} passwords/s")
print(f"quorix-cli -n {count} > /dev/null: {program:12,.0f} passwords/s ({nanoseconds / 1e6:.0f} ms)")
print(f"ratio program / generator:           {program / generator:12.3f}")
PY
