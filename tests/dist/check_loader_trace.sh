#!/usr/bin/env bash
# check_loader_trace.sh <exe> [--window]
# Runs a copy of the program in a folder of its own under Wine with the loader's trace (debug channel "module")
# and checks that no DLL is looked up by name in the program's folder once the import table is resolved: the
# loader writes each look-up as 'load_dll looking for L"x.dll" in L"<folders>"'; the import table's own look-ups
# say "in (null)" (the loader resolves them before any code of the program runs, and only DLLs that Windows
# always takes from the system folder are imported: check_imports.sh --known-dlls). The first look-ups by name
# come from the runtime's start-up (the stack protector's set-up loads the crypto provider), before main.
#
# --window: a window program; it is ended (its process, which this script started) once its window's common
# controls are loaded, which comes after every start-up step.
#
# Wine's trace goes to the process's Unix standard error, whatever handle a Windows parent gives it, so the
# program is started from here rather than from a test program under Wine.
set -uo pipefail
exe=${1:?usage: check_loader_trace.sh <exe> [--window]}
window=0
[[ ${2:-} == --window ]] && window=1
root=$(cd "$(dirname "$0")/../.." && pwd)

folder=$(mktemp -d /tmp/quorix-trace.XXXXXX)
trap 'rm -rf "$folder"' EXIT
name=$(basename "$exe")
cp "$exe" "$folder/$name" && cp -r "$root/lang" "$folder/lang" || exit 2
trace=$folder/trace.txt
cd "$folder" || exit 2

if ((window)); then
    WINEDEBUG=+module wine "$folder/$name" >/dev/null 2>"$trace" &
    pid=$!
    for _ in $(seq 1 600); do
        grep -qi 'Loaded module .*comctl32' "$trace" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
else
    WINEDEBUG=+module wine "$folder/$name" -n 1 >/dev/null 2>"$trace"
fi

# The folder as Wine writes it: Z: for the Unix root, each backslash doubled.
wine_folder='Z:'${folder//\//\\\\}
lookups=$(grep 'load_dll looking for .* in L"' "$trace")
if [[ -z $lookups ]]; then
    echo "no look-up by name in the loader trace: the trace was not taken"
    head -20 "$trace"
    exit 2
fi
echo "$lookups" | sed 's/^[0-9a-f]*:trace:module://' | head -40
if grep -iF "$wine_folder" <<<"$lookups" >/dev/null; then
    echo "REJECTED: $name looks for DLLs in its own folder ($folder) after the import table:"
    grep -iF "$wine_folder" <<<"$lookups" | head -5
    exit 1
fi
echo "ok: $(wc -l <<<"$lookups") look-ups by name, none in the program's folder"
