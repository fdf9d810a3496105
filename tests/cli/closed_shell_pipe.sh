#!/usr/bin/env bash
# closed_shell_pipe.sh <quorix-cli or quorix-cli.exe>
# Runs `quorix-cli -n 1000000 | head -1` as a user's shell does: the pipe is the shell's, and head leaves after
# the first line while the program still writes. The program must end quietly: status 0, nothing on standard
# error, and head's one line a password. quorix-cli.exe runs under Wine (the prefix of the test run): there the
# Unix pipe reaches the program as a Windows pipe, and its closing shows as ERROR_PIPE_NOT_CONNECTED, not as the
# errors a Windows pipe gives.
set -uo pipefail
exe=${1:?usage: closed_shell_pipe.sh <quorix-cli>}
run=("$exe")
if [[ $exe == *.exe ]]; then
    run=(wine "$exe")
fi
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
# Wine, rarely, ends a new process while it is still starting (see scripts/wine-run): no line at all is such a
# start, and is tried again, at most twice.
for attempt in 1 2 3; do
    "${run[@]}" -n 1000000 2>"$err" | head -1 >"$out"
    status=${PIPESTATUS[0]}
    [[ -s $out ]] && break
done
line=$(cat "$out")
echo "status $status, line '$line'"
if [[ -s $err ]]; then
    echo "standard error:"
    cat "$err"
fi
((status == 0)) && [[ ! -s $err ]] && ((${#line} == 12)) && (($(wc -l <"$out") == 1))
