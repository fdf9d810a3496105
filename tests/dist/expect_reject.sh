#!/usr/bin/env bash
# expect_reject.sh <pattern> <check script> <file>
# Passes when the check script rejects the file (exit code 1, not 2: it could read it) and its output names the
# fault (extended regular expression). Shows that a check can fail.
set -uo pipefail
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
echo "$output"
if ((status != 1)); then
    echo "expected the check to reject the file (exit code 1), got $status"
    exit 1
fi
if ! grep -Eq -- "$pattern" <<<"$output"; then
    echo "expected the output to match: $pattern"
    exit 1
fi
echo "rejected as expected"
