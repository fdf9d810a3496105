#!/usr/bin/env bash
# check_package.sh <zip> <source folder>
# The portable ZIP holds exactly one folder, Quorix/, with Quorix.exe, quorix-cli.exe, LICENSE, the language
# file and help page of every row of i18n/languages.csv and every file of wordlists/ (the word lists and their
# notice), each under its own name, and nothing else (some names are
# not ASCII: the ZIP marks its names as UTF-8, and unzip shows such a name as it is only then), and both programs in
# it (stripped) still pass the import and image checks.
set -uo pipefail
zip=${1:?usage: check_package.sh <zip> <source folder>}
source_folder=${2:?usage: check_package.sh <zip> <source folder>}
here=$(cd "$(dirname "$0")" && pwd)
status=0

if ! listing=$(unzip -Z1 "$zip" 2>&1); then
    echo "cannot list $zip: $listing"
    exit 2
fi
echo "$listing"
# The language files and help pages the table of languages (i18n/languages.csv) names: a row is
# "file name,locale tag,help page,plural rule", after comment lines and the row that names the columns.
shipped=()
while IFS=, read -r name _ help _; do
    [[ -z $name || $name == \#* || $name == "file name" ]] && continue
    shipped+=("Quorix/lang/$name.lng" "Quorix/doc/Quorix_${help%$'\r'}.htm")
done <"$source_folder/i18n/languages.csv"
for list in "$source_folder"/wordlists/*; do
    shipped+=("Quorix/wordlists/${list##*/}")
done
(( ${#shipped[@]} >= 4 )) || {
    echo "no languages in $source_folder/i18n/languages.csv"
    status=1
}
for entry in Quorix/Quorix.exe Quorix/quorix-cli.exe Quorix/LICENSE "${shipped[@]}"; do
    grep -qxF "$entry" <<<"$listing" || {
        echo "MISSING  $entry"
        status=1
    }
done
outside=$(grep -v '^Quorix/' <<<"$listing")
[[ -z $outside ]] || {
    echo "outside the program folder: $outside"
    status=1
}
stray=$(grep -Ev '^Quorix/$|^Quorix/(Quorix\.exe|quorix-cli\.exe|LICENSE)$|^Quorix/(lang|doc|wordlists)/$' <<<"$listing" |
    grep -vxF -f <(printf '%s\n' "${shipped[@]}"))
[[ -z $stray ]] || {
    echo "not part of the program folder: $stray"
    status=1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for exe in Quorix.exe quorix-cli.exe; do
    if unzip -q "$zip" "Quorix/$exe" -d "$scratch"; then
        "$here/check_imports.sh" "$scratch/Quorix/$exe" || status=1
        "$here/check_hardening.sh" --image-only "$scratch/Quorix/$exe" || status=1
    else
        status=1
    fi
done
exit $status
