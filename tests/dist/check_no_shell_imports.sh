#!/usr/bin/env bash
# check_no_shell_imports.sh <program.exe>
#
# Fails when the program imports shell32.dll or ole32.dll. The shell and COM are loaded from the system folder when
# they are first needed (F1, the link, the folders of an installed copy); imported, they would be loaded, mapped and
# initialised at every start before the window appears.
set -euo pipefail
program=$1
headers=$(x86_64-w64-mingw32-objdump -p "$program") || exit 2
found=$(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$headers" | tr -d '\r' | grep -iE '^(shell32|ole32)\.dll$' ||
    true)
if [ -n "$found" ]; then
    echo "REJECTED $program imports at start: $(tr '\n' ' ' <<<"$found")"
    exit 1
fi
echo "OK $program loads the shell and COM only when it needs them"
