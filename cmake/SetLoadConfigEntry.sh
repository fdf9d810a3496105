#!/usr/bin/env bash
# SetLoadConfigEntry.sh <nm> <exe>
# Points the image's load configuration entry (data directory 10) at the structure _load_config_used
# (platform/system/LoadConfig_win.cpp), with the size its first field gives. The linker of the toolchain
# (GNU ld 2.40) fills the entry only for the thread-local storage, not for the load configuration, so the build
# does it after the link. The file's other bytes stay as they are; the header's checksum is 0 (not set) and
# stays so. Exit code 0: the entry is set; 1: the file is not a PE32+ image or holds no such structure.
set -euo pipefail
nm=${1:?usage: SetLoadConfigEntry.sh <nm> <exe>}
exe=${2:?usage: SetLoadConfigEntry.sh <nm> <exe>}

# Little-endian numbers read from the file.
read_number() { # <offset> <bytes>
    od -An -t u"$2" -j "$1" -N "$2" --endian=little "$exe" | tr -d ' '
}
write_u32() { # <offset> <value>
    local v=$2
    printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $(((v >> 8) & 255)))\\x$(printf %02x $(((v >> 16) & 255)))\\x$(printf %02x $(((v >> 24) & 255)))" |
        dd of="$exe" bs=1 seek="$1" conv=notrunc status=none
}

pe=$(read_number 60 4)
if [[ $(read_number "$pe" 4) != 17744 || $(read_number $((pe + 24)) 2) != 523 ]]; then
    echo "$exe: not a PE32+ image" >&2
    exit 1
fi
image_base=$(read_number $((pe + 24 + 24)) 8)
address=$("$nm" "$exe" | awk '$3 == "_load_config_used" { print $1 }')
if [[ -z $address ]]; then
    echo "$exe: holds no _load_config_used" >&2
    exit 1
fi
rva=$((16#$address - image_base))

# The structure's file offset, from the section that holds it, for its size field.
sections=$(read_number $((pe + 6)) 2)
optional_size=$(read_number $((pe + 20)) 2)
table=$((pe + 24 + optional_size))
offset=
for ((i = 0; i < sections; i++)); do
    entry=$((table + 40 * i))
    virtual_size=$(read_number $((entry + 8)) 4)
    virtual_address=$(read_number $((entry + 12)) 4)
    raw_pointer=$(read_number $((entry + 20)) 4)
    if ((rva >= virtual_address && rva < virtual_address + virtual_size)); then
        offset=$((raw_pointer + rva - virtual_address))
    fi
done
if [[ -z $offset ]]; then
    echo "$exe: _load_config_used lies in no section" >&2
    exit 1
fi
size=$(read_number "$offset" 4)

# Data directory 10 of the PE32+ optional header: 112 bytes in, 8 bytes each.
directory=$((pe + 24 + 112 + 10 * 8))
write_u32 "$directory" "$rva"
write_u32 $((directory + 4)) "$size"
