#!/usr/bin/env bash
# check_loader_trace.sh <exe> [<closer.exe>]
# Runs a copy of the program in a folder of its own under Wine with the loader's trace (debug channel "module")
# and checks that no DLL is looked up by name in the program's folder, from the loader's first look-up on: the
# loader writes each look-up as 'load_dll looking for L"x.dll" in L"<folders>"'.
#
# While the loader resolves the import table, no code of the program has run yet. The program imports only DLLs
# that Windows always takes from the system folder (check_imports.sh --known-dlls); the loader writes their
# look-ups, and those of the DLLs they import, with the default search ('in (null)'). The DLLs that the
# user-interface DLLs import in turn would come from the program's folder first in that phase (under Wine,
# user32 imports version.dll and comctl32 imports imm32.dll, neither a known DLL there), so Quorix.exe loads those
# at their first call (cmake/DelayLoad.cmake), after the search has been restricted: every later look-up lists
# the system folder alone. The first look-ups after the start-up come from the runtime, before main: the stack
# protector's set-up loads the crypto provider (rsaenh.dll, which loads bcrypt.dll).
#
# <closer.exe>: the program is a window program; this helper closes its main window once it is shown.
#
# Wine's trace goes to the process's Unix standard error, whatever handle a Windows parent gives it, so the
# program is started from here rather than from a test program under Wine.
set -uo pipefail
exe=$(realpath "${1:?usage: check_loader_trace.sh <exe> [<closer.exe>]}")
closer=${2:+$(realpath "$2")}
root=$(cd "$(dirname "$0")/../.." && pwd)

folder=$(mktemp -d /tmp/quorix-trace.XXXXXX)
trap 'rm -rf "$folder"' EXIT
name=$(basename "$exe")
cp "$exe" "$folder/$name" && cp -r "$root/lang" "$folder/lang" &&
    cp "$root/resources/default_settings.ini" "$folder/Quorix.ini" || exit 2
trace=$folder/trace.txt
cd "$folder" || exit 2

if [[ -n $closer ]]; then
    WINEDEBUG=+module wine "$folder/$name" >/dev/null 2>"$trace" &
    pid=$!
    WINEDEBUG=-all wine "$closer" || echo "the main window did not appear"
    # A program that does not end after its window was closed (or never showed it) is ended here: this script
    # started it.
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid"
else
    WINEDEBUG=+module wine "$folder/$name" -n 1 >/dev/null 2>"$trace"
fi

# Every look-up by name, from the first one on.
if ! grep -q 'process_attach' "$trace"; then
    echo "the loader trace was not taken:"
    head -20 "$trace"
    exit 2
fi
lookups=$(grep 'load_dll looking for .* in L"' "$trace")
if [[ -z $lookups ]]; then
    echo "no look-up by name in the loader trace: nothing to check"
    exit 2
fi
sed 's/^[0-9a-f]*:trace:module://' <<<"$lookups"
# The folder as Wine writes it: Z: for the Unix root, each backslash doubled.
wine_folder='Z:'${folder//\//\\\\}
if grep -iF "$wine_folder" <<<"$lookups" >/dev/null; then
    echo "REJECTED: $name looks for DLLs in its own folder ($folder):"
    grep -iF "$wine_folder" <<<"$lookups" | head -5
    exit 1
fi
echo "ok: $(wc -l <<<"$lookups") look-ups by name, none in the program's folder"
