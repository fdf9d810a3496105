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

# Both figures are per second of processor time (user + system), as Google Benchmark counts its rates, so that
# other work on a shared machine does not count against either; the wall time of the program is shown too.
python3 - "$generator" "$build/cli/quorix-cli" "$count" "$runs" <<'PY'
import resource, subprocess, sys, time
generator, program, count, runs = float(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
best_cpu, best_wall = None, None
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([program, "-n", str(count)], stdout=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
    best_wall = wall if best_wall is None else min(best_wall, wall)
rate = count / best_cpu
print(f"generator (BM_RequiredDefault):      {generator:12,.0f} passwords/s")
print(f"quorix-cli -n {count} > /dev/null: {rate:12,.0f} passwords/s "
      f"({best_cpu * 1000:.0f} ms processor time, {best_wall * 1000:.0f} ms wall time, best of {runs})")
print(f"ratio program / generator:           {rate / generator:12.3f}")
PY
