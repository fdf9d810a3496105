#!/usr/bin/env bash
# check_readme_examples.sh <quorix-cli.exe> <README.md>
# The README's examples of quorix-cli with a settings file, as a user copies them:
#   - the %APPDATA% example exists in the form of cmd and in the form of PowerShell ($env:APPDATA), which does not
#     expand %APPDATA%;
#   - no example names a bare Quorix.ini, which would be whatever file of that name the current folder holds;
#   - the cmd form, run as written by Wine's cmd (in a batch file that first points APPDATA to a folder of its
#     own), reads the rules of the file there. Wine has no PowerShell, so that form is only checked for its text.
set -uo pipefail
exe=$(realpath "${1:?usage: check_readme_examples.sh <quorix-cli.exe> <README.md>}")
readme=${2:?usage: check_readme_examples.sh <quorix-cli.exe> <README.md>}
status=0

examples=$(grep -E '^    .*quorix-cli(\.exe)? .*--settings' "$readme")
cmd_form=$(grep -E -m1 '^    quorix-cli\.exe --settings "%APPDATA%\\Quorix\\Quorix\.ini"' <<<"$examples" | sed 's/^    //')
if [[ -z $cmd_form ]]; then
    echo "MISSING: the cmd example with \"%APPDATA%\\Quorix\\Quorix.ini\""
    status=1
fi
if ! grep -qE '^    quorix-cli\.exe --settings "\$env:APPDATA\\Quorix\\Quorix\.ini"' <<<"$examples"; then
    echo "MISSING: the PowerShell example with \"\$env:APPDATA\\Quorix\\Quorix.ini\""
    status=1
fi
if grep -nE -- 'quorix-cli(\.exe)? --settings "?Quorix\.ini' "$readme"; then
    echo "REJECTED: an example names a bare Quorix.ini (the current folder's)"
    status=1
fi
[[ -n $cmd_form ]] || exit $status

folder=$(mktemp -d /tmp/quorix-readme.XXXXXX)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/appdata/Quorix"
cp "$exe" "$folder/quorix-cli.exe"
printf '\xEF\xBB\xBF[Password]\r\nCharacter classes = 1\r\nLength = 20\r\n' >"$folder/appdata/Quorix/Quorix.ini"
printf '@echo off\r\nset APPDATA=Z:%s\r\n%s\r\n' "${folder//\//\\}\\appdata" "$cmd_form" >"$folder/example.bat"
cd "$folder" || exit 2
# Wine, rarely, ends a new process while it is still starting (see scripts/wine-run): tried again, at most twice.
for attempt in 1 2 3; do
    out=$(wine cmd /c example.bat 2>"$folder/err" | tr -d '\r')
    [[ -n $out ]] && break
done
echo "$cmd_form gave:"
echo "$out"
cat "$folder/err"
if (($(grep -cxE '[0-9]{20}' <<<"$out") != 5)) || (($(wc -l <<<"$out") != 5)); then
    echo "REJECTED: the cmd example did not give five passwords of the file's rules (20 digits)"
    status=1
fi
exit $status
