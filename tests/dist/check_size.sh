#!/usr/bin/env bash
# check_size.sh <zip> <member> <limit in bytes>
# The file <member> of the package <zip>, as it ships (stripped), is at most <limit> bytes. Prints its size.
set -uo pipefail
zip=${1:?usage: check_size.sh <zip> <member> <limit>}
member=${2:?usage: check_size.sh <zip> <member> <limit>}
limit=${3:?usage: check_size.sh <zip> <member> <limit>}
if ! size=$(unzip -p "$zip" "$member" | wc -c) || ((size == 0)); then
    echo "cannot read $member from $zip"
    exit 2
fi
echo "$member: $size bytes (at most $limit)"
if ((size > limit)); then
    echo "TOO LARGE $member by $((size - limit)) bytes"
    exit 1
fi
