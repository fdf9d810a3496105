#!/usr/bin/env bash
# bench/startup/run.sh [runs]
# Start-up cost of Quorix.exe under Wine, against a minimal Win32 window program built with the same options:
# the time from process start until the main window is shown and the program waits for input (median of
# `runs` starts each, default 15, after one unmeasured start each), their ratio, the working set after start,
# and the size of Quorix.exe. A third program, the minimal window with Quorix's manifest and one control of each
# common-controls kind Quorix shows, gives the floor that those libraries set; Quorix is compared with it as well.
# All programs are stripped as in the packages and started from a scratch folder (Quorix.exe with lang\ and a
# complete Quorix.ini, so no message box stops it; the shipped word lists lie beside it, and its word mode is off, so
# a start must not read them). A benchmark, not a test.
# QUORIX_BEFORE_EXE=<Quorix.exe of an earlier version> starts that program too, from a folder made the same way, in
# the same run, and gives the ratio of the two (a change's cost at start-up, measured under the same load).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-15}
# QUORIX_WINDOWS_BUILD=<dir> uses another build folder than the windows preset's build/windows.
build=${QUORIX_WINDOWS_BUILD:-$root/build/windows}
cd "$root"

"$root/scripts/deps.sh"
if [[ -n ${QUORIX_WINDOWS_BUILD:-} ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
else
    cmake --preset windows >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target Quorix quorix_startup_probe quorix_minimal_window \
    quorix_controls_window

scratch=$(mktemp -d "$build/startup-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/quorix" "$scratch/minimal" "$scratch/controls"
x86_64-w64-mingw32-strip -o "$scratch/quorix/Quorix.exe" "$build/app/Quorix.exe"
cp -r "$root/lang" "$scratch/quorix/lang"
cp "$root/resources/default_settings.ini" "$scratch/quorix/Quorix.ini"
cp -r "$root/wordlists" "$scratch/quorix/wordlists"
if [[ -n ${QUORIX_BEFORE_EXE:-} ]]; then
    mkdir -p "$scratch/before"
    x86_64-w64-mingw32-strip -o "$scratch/before/Quorix.exe" "$QUORIX_BEFORE_EXE"
    cp -r "$root/lang" "$root/wordlists" "$scratch/before/"
    cp "$root/resources/default_settings.ini" "$scratch/before/Quorix.ini"
fi
x86_64-w64-mingw32-strip -o "$scratch/minimal/minimal_window.exe" "$build/bench/startup/quorix_minimal_window.exe"
x86_64-w64-mingw32-strip -o "$scratch/controls/controls_window.exe" "$build/bench/startup/quorix_controls_window.exe"
probe=$build/bench/startup/quorix_startup_probe.exe

source "$root/scripts/wine-env.sh"
trap 'wine_env_stop; rm -rf "$scratch"' EXIT
wine_env_start "$build/wineprefix"

minimal_exe=$scratch/minimal/minimal_window.exe
quorix_exe=$scratch/quorix/Quorix.exe
win() { local path=$1; echo "Z:${path//\//\\}"; }
controls_exe=$scratch/controls/controls_window.exe
probe_args=("$(win "$minimal_exe")" "$(win "$scratch/minimal")" "$(win "$quorix_exe")" "$(win "$scratch/quorix")"
    "$(win "$controls_exe")" "$(win "$scratch/controls")")
if [[ -n ${QUORIX_BEFORE_EXE:-} ]]; then
    probe_args+=("$(win "$scratch/before/Quorix.exe")" "$(win "$scratch/before")")
fi

echo "== Warm-up"
wine "$probe" 1 "${probe_args[@]}" >/dev/null
echo "== $runs starts each, taking turns (program 1: minimal window, program 2: Quorix.exe, program 3: minimal window" \
    "with common controls 6${QUORIX_BEFORE_EXE:+, program 4: the earlier Quorix.exe})"
output=$(wine "$probe" "$runs" "${probe_args[@]}" | tr -d '\r')
echo "$output"

value() { sed -n "s/^program=$1 .*$2=\([0-9.]*\).*/\1/p" <<<"$output"; }
m_min=$(value 1 median_ms)
m_q=$(value 2 median_ms)
echo "== Summary"
printf 'start-up median: Quorix.exe %s ms, minimal window %s ms, ratio %s (goal <= 1.25)\n' "$m_q" "$m_min" \
    "$(awk -v a="$m_q" -v b="$m_min" 'BEGIN { printf "%.2f", a / b }')"
ws_q=$(value 2 working_set_kib)
ws_min=$(value 1 working_set_kib)
printf 'working set after start: Quorix.exe %s KiB (peak %s KiB), minimal window %s KiB (peak %s KiB), difference %s MiB (goal <= +2 MiB)\n' \
    "$ws_q" "$(value 2 peak_working_set_kib)" "$ws_min" "$(value 1 peak_working_set_kib)" \
    "$(awk -v a="$ws_q" -v b="$ws_min" 'BEGIN { printf "%+.1f", (a - b) / 1024 }')"
m_c=$(value 3 median_ms)
ws_c=$(value 3 working_set_kib)
printf 'libraries floor: the minimal window with common controls 6 %s ms, ratio %s to the minimal window, working set %s; Quorix.exe against it: ratio %s, working set %s\n' \
    "$m_c" "$(awk -v a="$m_c" -v b="$m_min" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="$ws_c" -v b="$ws_min" 'BEGIN { printf "%+.1f MiB", (a - b) / 1024 }')" \
    "$(awk -v a="$m_q" -v b="$m_c" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="$ws_q" -v b="$ws_c" 'BEGIN { printf "%+.1f MiB", (a - b) / 1024 }')"
if [[ -n ${QUORIX_BEFORE_EXE:-} ]]; then
    m_b=$(value 4 median_ms)
    printf 'against the earlier Quorix.exe: %s ms now, %s ms before, ratio %s; working set %s KiB now, %s KiB before\n' \
        "$m_q" "$m_b" "$(awk -v a="$m_q" -v b="$m_b" 'BEGIN { printf "%.2f", a / b }')" "$ws_q" "$(value 4 working_set_kib)"
fi
size=$(stat -c %s "$quorix_exe")
printf 'size of Quorix.exe: %s bytes stripped (as packaged), %s KiB (goal: test dist.program_size); %s bytes as built\n' \
    "$size" "$(awk -v a="$size" 'BEGIN { printf "%.0f", a / 1024 }')" "$(stat -c %s "$build/app/Quorix.exe")"
