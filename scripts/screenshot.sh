#!/usr/bin/env bash
# Builds and stages Quorix, starts it under Wine in a headless X display with the default settings, makes a
# password and saves a picture of its window as resources/screenshot.png.
# Usage: screenshot.sh [Windows build folder]   (default: the "windows" preset's build/windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/deps.sh"
build=${1:-}
if [[ -z $build ]]; then
    cmake --preset windows >/dev/null
    build=$root/build/windows
fi
build=$(realpath -m "$build") # Wine needs an absolute prefix path
cmake --build "$build" --target stage

# A copy of the program folder with a settings file holding the defaults, so that no start-up message shows.
work=$(mktemp -d)
cp -r "$build/stage/Quorix" "$work/"
# English texts and a longer password than the default for the picture.
sed -e 's/^Language = .*\r$/Language = English\r/' -e 's/^Length = .*\r$/Length = 16\r/' \
    "$root/resources/default_settings.ini" >"$work/Quorix/Quorix.ini"

source "$root/scripts/wine-env.sh"
unset QUORIX_KEEP_DISPLAY
cleanup() {
    wine_env_stop
    rm -rf "$work"
}
trap cleanup EXIT
# A prefix of its own, with the narrower stand-in for Segoe UI (the test prefix keeps the default).
wine_env_start "$build/wineprefix-screenshot"
wine_env_narrow_segoe

# The window is kept out of screen capture unless the program is told otherwise (Wine shows it either way).
wine "$work/Quorix/Quorix.exe" --allow-screen-capture &
program=$!
desktop=
for _ in $(seq 1 100); do
    desktop=$(xdotool search --name 'Wine desktop' 2>/dev/null | head -n1 || true)
    [[ -n $desktop ]] && break
    sleep 0.1
done
if [[ -z $desktop ]]; then
    echo "The program's window did not appear." >&2
    exit 1
fi
sleep 1.5 # the window paints itself
xdotool windowfocus --sync "$desktop"
xdotool key --window "$desktop" Return # Return makes a new password
sleep 0.5

shot="$work/screen.png"
import -window root "$shot"
# The window is the only thing on the plain desktop: cut away the uniform background around it.
convert "$shot" -trim +repage "$root/resources/screenshot.png"
echo "Saved $root/resources/screenshot.png ($(identify -format '%wx%h' "$root/resources/screenshot.png"))"

wineserver -k >/dev/null 2>&1 || true
wait "$program" 2>/dev/null || true
