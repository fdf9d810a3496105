#!/usr/bin/env bash
# check_installer_script.sh <generated .nsi>
# The installer runs elevated, so it must start nothing: no "run the program" or "show the read-me" box on the
# finish page and no Exec, ExecWait, ExecShell, ExecShellWait or plug-in that starts a process. Comment lines are
# skipped. Exit code 1 names each launch found; 2 when the script cannot be read.
set -uo pipefail
script=${1:?usage: check_installer_script.sh <generated .nsi>}
[[ -r $script ]] || {
    echo "cannot read $script"
    exit 2
}
launch='MUI_(UN)?FINISHPAGE_(RUN|SHOWREADME)|(^|[[:space:]])(Exec|ExecWait|ExecShell|ExecShellWait)([[:space:]]|$)|[A-Za-z]+::Exec|UAC::|ShellExecAsUser::'
found=$(grep -nE "$launch" "$script" | grep -vE '^[0-9]+:[[:space:]]*[;#]')
if [[ -n $found ]]; then
    sed 's/^/ELEVATED LAUNCH  line /' <<<"$found"
    exit 1
fi
echo "no program is started by $(basename "$script")"
