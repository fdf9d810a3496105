#!/usr/bin/env bash
# Checks that every C++ file of the repository (*.cpp, *.h) is formatted as .clang-format says, with clang-format 14
# (Debian's clang-format-14: another version may format some constructs differently). Lists each file that
# differs and exits with 1; `clang-format-14 -i <file>` formats one. Exit code 0 when every file is formatted.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

format=$(command -v clang-format-14 || true)
[[ -n $format ]] || {
    echo "clang-format-14 is missing: run scripts/deps.sh"
    exit 2
}
# The files git knows (so nothing of build/ or other untracked files), or every file outside build/ without git.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git -C "$root" ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)
fi
existing=()
for file in "${files[@]}"; do
    [[ -f $file ]] && existing+=("$file")
done
files=("${existing[@]}")
((${#files[@]} > 0)) || {
    echo "no C++ file found in $root"
    exit 2
}
# One run over all files; each difference is reported as "<file>:<line>:<column>: error: ...".
status=0
report=$("$format" --style=file --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if ((status != 0 && ${#unformatted[@]} == 0)); then
    echo "$report"
    echo "clang-format-14 failed"
    exit 2
fi
if ((${#unformatted[@]})); then
    echo "Not formatted as .clang-format says (clang-format-14 -i <file> formats it):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "All ${#files[@]} C++ files are formatted."
