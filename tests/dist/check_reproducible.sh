#!/usr/bin/env bash
# check_reproducible.sh <CPackConfig.cmake> <folder of the first packages> <folder for the second> <package>...
# Makes the packages a second time from the same build, in another folder, with another time zone and umask, a few
# seconds after the first ones, and compares each package byte for byte with the first. Prints the SHA-256 of each.
# Exit code 0 when every package is the same, 1 when one differs, 2 when a package is missing.
set -uo pipefail
config=${1:?usage: check_reproducible.sh <CPackConfig.cmake> <first folder> <second folder> <package>...}
first=${2:?usage}
second=${3:?usage}
shift 3
(($# > 0)) || {
    echo "no package named"
    exit 2
}
rm -rf "$second"
mkdir -p "$second"
if ! (umask 077 && TZ=Pacific/Kiritimati cpack -G "ZIP;NSIS" --config "$config" -B "$second" >"$second/cpack.log" 2>&1)
then
    cat "$second/cpack.log"
    echo "cpack failed"
    exit 2
fi
status=0
for package in "$@"; do
    for folder in "$first" "$second"; do
        [[ -f $folder/$package ]] || {
            echo "MISSING  $folder/$package"
            exit 2
        }
    done
    sha256sum "$first/$package" "$second/$package"
    if ! cmp "$first/$package" "$second/$package"; then
        echo "DIFFERS  $package"
        status=1
    fi
done
exit $status
