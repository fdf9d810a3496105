#!/usr/bin/env bash
# check_hardening.sh [--image-only] <exe> [<namespace of the program's own code>]
# Passes when the executable carries the exploit mitigations of a Windows x64 program, read with objdump and nm:
#   - PE32+ image with DYNAMIC_BASE (0x40), HIGH_ENTROPY_VA (0x20) and NX_COMPAT (0x100) in DllCharacteristics;
#   - relocations kept (a non-empty .reloc section, "relocations stripped" not set), without which Windows
#     cannot move the image, whatever the flags say;
#   - no section both writable and executable (data is never executable);
#   - the stack protector linked (__stack_chk_fail, __stack_chk_guard) and called from the program's own
#     functions (those whose demangled names begin with the namespace, default "quorix::").
# It also lists the fortified C library functions (__*_chk) in the image; they are there only where the
# compiler could see a buffer's size, so their absence is reported, not failed.
# --image-only skips the symbol checks, for a stripped executable such as the packaged one.
# Exit code 0: all present; 1: a mitigation is missing; 2: the file cannot be read or has no symbol table.
set -uo pipefail
prefix=${QUORIX_BINUTILS_PREFIX:-x86_64-w64-mingw32-}
image_only=0
if [[ ${1:-} == --image-only ]]; then
    image_only=1
    shift
fi
exe=${1:?usage: check_hardening.sh [--image-only] <exe> [namespace]}
namespace=${2:-quorix::}
status=0

fail() {
    echo "MISSING  $*"
    status=1
}
ok() { echo "ok       $*"; }

if ! headers=$("${prefix}objdump" -p "$exe" 2>&1) || ! sections=$("${prefix}objdump" -h "$exe" 2>&1); then
    echo "cannot read $exe"
    exit 2
fi

check_pe_flags() {
    grep -Eq '^Magic[[:space:]]+020b' <<<"$headers" && ok "PE32+ image" || fail "PE32+ image (Magic 020b)"
    local value
    value=$(awk '$1 == "DllCharacteristics" { print $2 }' <<<"$headers")
    if [[ -z $value ]]; then
        echo "no DllCharacteristics in the headers of $exe"
        exit 2
    fi
    local bit name
    for entry in 40:DYNAMIC_BASE 20:HIGH_ENTROPY_VA 100:NX_COMPAT; do
        bit=$((16#${entry%%:*}))
        name=${entry#*:}
        (((16#$value & bit) != 0)) && ok "$name (DllCharacteristics 0x$value)" || fail "$name (DllCharacteristics 0x$value)"
    done
    local characteristics
    characteristics=$(awk '$1 == "Characteristics" { print $2; exit }' <<<"$headers")
    ((($characteristics & 0x1) == 0)) && ok "relocations not stripped" || fail "relocations stripped ($characteristics)"
}

check_sections() {
    local reloc_size
    reloc_size=$(awk '$2 == ".reloc" { print $3 }' <<<"$sections")
    [[ -n $reloc_size ]] && ((16#$reloc_size > 0)) && ok ".reloc section (0x$reloc_size bytes)" ||
        fail ".reloc section"
    # objdump prints each section's flags on the line after its name; CODE without READONLY is writable code.
    local wx
    wx=$(awk '/^ *[0-9]+ / { name = $2; next } /CODE/ && !/READONLY/ { print name }' <<<"$sections")
    [[ -z $wx ]] && ok "no writable executable section" || fail "no writable executable section: $wx"
}

check_stack_protector() {
    local symbols
    symbols=$("${prefix}nm" "$exe" 2>/dev/null)
    if [[ -z $symbols ]]; then
        echo "$exe has no symbol table: check the unstripped build output"
        exit 2
    fi
    local s
    for s in __stack_chk_fail __stack_chk_guard; do
        grep -Eq "[[:space:]]$s\$" <<<"$symbols" && ok "$s linked" || fail "$s linked"
    done
    local callers
    callers=$("${prefix}objdump" -d -C --no-show-raw-insn "$exe" |
        awk -v ns="$namespace" '/^[0-9a-f]+ <.*>:$/ { fn = substr($0, index($0, "<") + 1); next }
            /call.*<__stack_chk_fail>/ && index(fn, ns) == 1 { n[fn] = 1 }
            END { c = 0; for (f in n) c++; print c }')
    ((callers > 0)) && ok "stack protector in $callers functions of ${namespace}" ||
        fail "stack protector in the program's own functions (${namespace}*)"
    local fortified
    fortified=$(grep -Eo '__[a-z0-9_]+_chk$' <<<"$symbols" | grep -v '^__stack_chk' | sort -u | tr '\n' ' ')
    echo "info     fortified functions in the image: ${fortified:-none}"
}

check_pe_flags
check_sections
((image_only)) || check_stack_protector
exit $status
