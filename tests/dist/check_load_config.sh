#!/usr/bin/env bash
# check_load_config.sh <exe>
# Passes when the executable has a load configuration (data directory 10) whose DependentLoadFlags are
# LOAD_LIBRARY_SEARCH_SYSTEM32 (0x800): Windows 10 1607 and later then take the DLLs that the import tables name,
# the program's and those of the DLLs it imports, from the system folder only. Reads the directory entry and the
# section table with objdump and the structure's bytes from the file.
#
# Exit code 0: present and set; 1: missing or another value; 2: the file cannot be read.
set -uo pipefail
objdump=${QUORIX_OBJDUMP:-x86_64-w64-mingw32-objdump}
exe=${1:?usage: check_load_config.sh <exe>}

if ! headers=$("$objdump" -p "$exe" 2>&1) || ! sections=$("$objdump" -h "$exe" 2>&1); then
    echo "cannot read $exe"
    exit 2
fi
# "Entry a <rva> <size> Load Configuration Directory"
read -r rva size < <(awk '$1 == "Entry" && $2 == "a" { print $3, $4 }' <<<"$headers")
image_base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$headers")
if [[ -z ${rva:-} || -z $image_base ]]; then
    echo "cannot read the data directories of $exe"
    exit 2
fi
if ((16#$rva == 0 || 16#$size == 0)); then
    echo "REJECTED $exe has no load configuration"
    exit 1
fi
address=$((16#$image_base + 16#$rva))
# Section lines: index, name, size, VMA, LMA, file offset.
offset=
while read -r index _ length vma _ file_offset _; do
    [[ $index =~ ^[0-9]+$ && -n ${file_offset:-} ]] || continue
    if ((address >= 16#$vma && address < 16#$vma + 16#$length)); then
        offset=$((16#$file_offset + address - 16#$vma))
    fi
done <<<"$sections"
if [[ -z $offset ]]; then
    echo "REJECTED $exe: its load configuration lies in no section"
    exit 1
fi
number() { # <offset> <bytes>
    od -An -t u"$2" -j "$1" -N "$2" --endian=little "$exe" | tr -d ' '
}
structure_size=$(number "$offset" 4)
flags=$(number $((offset + 0x4E)) 2)
printf 'load configuration at 0x%x, %d bytes (the entry says %d), DependentLoadFlags 0x%x\n' \
    $((16#$rva)) "$structure_size" $((16#$size)) "$flags"
# The size must reach past DependentLoadFlags (0x4E, two bytes), and the entry must agree with the structure.
if ((structure_size < 0x50 || structure_size != 16#$size)); then
    echo "REJECTED $exe: the load configuration's size does not cover DependentLoadFlags or differs from its entry"
    exit 1
fi
if ((flags != 0x800)); then
    echo "REJECTED $exe: DependentLoadFlags is not LOAD_LIBRARY_SEARCH_SYSTEM32 (0x800)"
    exit 1
fi
echo "ok"
