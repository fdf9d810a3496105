#!/usr/bin/env bash
# Prints, once more, the output of every test that did not pass in the last ctest run of a build directory, so
# that it stands at the end of a long log. Usage: show-failures.sh <build dir>
log=$1/Testing/Temporary/LastTest.log
[[ -f $log ]] || exit 0
echo "== Output of the tests that did not pass ($1)"
awk '
    /^[0-9]+\/[0-9]+ Testing: / { block = ""; collecting = 1 }
    collecting { block = block $0 "\n" }
    /^"[^"]*" end time: / && collecting {
        if (block !~ /\nTest Passed\.\n/) printf "%s\n", block
        collecting = 0
    }
' "$log" | cut -c1-400 | tail -n 400
