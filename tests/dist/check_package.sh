#!/usr/bin/env bash
# check_package.sh <zip> <source folder>
# The portable ZIP holds exactly one folder, Quorix/, with Quorix.exe, quorix-cli.exe, LICENSE, every lang/*.lng and
# doc/*.htm of the source folder under its own name (some names are not ASCII: the ZIP marks its names as UTF-8, and
# unzip shows such a name as it is only then), and both programs in it (stripped) still pass the import and image
# checks.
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
shipped=()
for file in "$source_folder"/lang/*.lng "$source_folder"/doc/Quorix_*.htm; do
    shipped+=("Quorix/${file#"$source_folder"/}")
done
(( ${#shipped[@]} >= 4 )) || {
    echo "no language files or help pages in $source_folder"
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
stray=$(grep -Ev '^Quorix/$|^Quorix/(Quorix\.exe|quorix-cli\.exe|LICENSE)$|^Quorix/lang/([^/]+\.lng)?$|^Quorix/doc/([^/]+\.htm)?$' <<<"$listing")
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
