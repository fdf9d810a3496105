#!/usr/bin/env bash
# check_no_process_start.sh <program.exe>
#
# Fails when the program imports a function that starts another program directly (CreateProcess*, WinExec).
# Documents and addresses are opened through the shell only, so that a file named like a help page is opened with
# the page's program and never started by the program itself.
set -euo pipefail
program=$1
headers=$(x86_64-w64-mingw32-objdump -p "$program") || exit 2
found=$(grep -Eo '\b(CreateProcess(AsUser)?[AW]|CreateProcessWithLogonW|CreateProcessWithTokenW|WinExec)\b' \
    <<<"$headers" | sort -u || true)
if [ -n "$found" ]; then
    echo "REJECTED $program imports: $(tr '\n' ' ' <<<"$found")"
    exit 1
fi
echo "OK $program starts no program itself"
