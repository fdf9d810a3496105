#!/usr/bin/env bash
# check_package.sh <zip>
# The portable ZIP holds exactly one folder, Quorix/, with Quorix.exe, quorix-cli.exe, LICENSE, lang/*.lng and
# doc/*.htm, and both programs in it (stripped) still pass the import and image checks.
set -uo pipefail
zip=${1:?usage: check_package.sh <zip>}
here=$(cd "$(dirname "$0")" && pwd)
status=0

if ! listing=$(unzip -Z1 "$zip" 2>&1); then
    echo "cannot list $zip: $listing"
    exit 2
fi
echo "$listing"
for entry in Quorix/Quorix.exe Quorix/quorix-cli.exe Quorix/LICENSE Quorix/lang/English.lng Quorix/lang/Deutsch.lng \
    Quorix/doc/Quorix_en.htm Quorix/doc/Quorix_de.htm; do
    grep -qx "$entry" <<<"$listing" || {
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
