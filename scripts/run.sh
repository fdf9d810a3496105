#!/usr/bin/env bash
# Installs what is missing, builds Quorix for Windows into build/windows/stage/Quorix/ (Quorix.exe with lang\ and doc\) and
# starts it under Wine. Without a DISPLAY, a headless X server is started and the program runs there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/deps.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target stage
source "$root/scripts/wine-env.sh"
if [[ -n ${DISPLAY:-} ]]; then
    export QUORIX_KEEP_DISPLAY=1
else
    echo "No DISPLAY: starting a headless X server for the program."
fi
trap wine_env_stop EXIT
# A prefix of its own, apart from the tests' one.
wine_env_start "$root/build/windows/wineprefix-run"
wine_env_narrow_segoe || true
echo "Starting $root/build/windows/stage/Quorix/Quorix.exe"
wine "$root/build/windows/stage/Quorix/Quorix.exe"
