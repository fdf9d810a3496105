#!/usr/bin/env bash
# check_library_links.sh [--own-terminate-handler] <link map>
# Reads a program's link map (ld -Map) and checks where the standard library's internal functions come from:
#   - every std::__throw_* function (how the containers report an error) is the toolchain's own, from
#     libstdc++.a: no file of the program replaces one, so Quorix.exe and the test programs, whose maps are both
#     checked, throw the same exceptions;
#   - with --own-terminate-handler: __gnu_cxx::__verbose_terminate_handler is the program's own (app/main.cpp, the
#     one documented replacement), and the library's name demangler, which the library's handler needs, is not
#     linked.
# Exit code 0 when all holds, 1 when something does not (a line per fault), 2 when the map cannot be read.
set -uo pipefail
own_terminate=0
if [[ ${1:-} == --own-terminate-handler ]]; then
    own_terminate=1
    shift
fi
map=${1:?usage: check_library_links.sh [--own-terminate-handler] <link map>}
[[ -r $map ]] || {
    echo "cannot read $map"
    exit 2
}

# One line per defined symbol: "<symbol>\t<file that defines it>". In the map an input section names its file
# after its address and size (on the section's line or the next one); the symbols it defines follow, each as an
# address and a name.
definitions=$(awk '
    /^ [^ ]* *0x[0-9a-f]+ +0x[0-9a-f]+ +[^ ]/ { file = $NF; next }
    /^ +0x[0-9a-f]+ +0x[0-9a-f]+ +[^ ]/ { file = $NF; next }
    /^ +0x[0-9a-f]+ +[^ 0]/ && file != "" {
        name = $0
        sub(/^ +0x[0-9a-f]+ +/, "", name)
        print name "\t" file
    }' "$map")

toolchain='/lib(stdc\+\+|supc\+\+)\.a\('
status=0
if [[ -z $definitions ]]; then
    echo "no symbol definitions in $map: not a link map?"
    exit 2
fi
# A replacement may also leave no symbol at all: optimised as one whole program, the linker inlines it. The
# library's own functions are then missing from the map.
throws=$(grep -E '^std::__throw_' <<<"$definitions")
if ! grep -qE "^std::__throw_[^\t]*\t.*$toolchain" <<<"$throws"; then
    echo "REPLACED the library's std::__throw_* functions: none is linked from the library"
    status=1
fi
while IFS=$'\t' read -r name file; do
    [[ -n $name ]] || continue
    if [[ $file =~ $toolchain ]]; then
        echo "library  $name"
    else
        echo "REPLACED $name in $file"
        status=1
    fi
done <<<"$throws"

if ((own_terminate)); then
    handler=$(grep -E '^__gnu_cxx::__verbose_terminate_handler\(\)' <<<"$definitions" | cut -f2)
    if [[ -z $handler ]]; then
        echo "TERMINATE HANDLER not linked"
        status=1
    elif [[ $handler =~ $toolchain ]]; then
        echo "TERMINATE HANDLER is the library's, from $handler"
        status=1
    else
        echo "own      __gnu_cxx::__verbose_terminate_handler() in $handler"
    fi
    if grep -qE '^__cxa_demangle' <<<"$definitions"; then
        echo "DEMANGLER linked: $(grep -E '^__cxa_demangle' <<<"$definitions" | head -1)"
        status=1
    fi
fi
exit $status
