#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing. Run as root. Recommended
# packages come too: Wine needs several of them (X render and fonts) to draw text as the tests expect.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev git
    googletest libgtest-dev libbenchmark-dev libcli11-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine64 wine xvfb x11-apps x11-utils xdotool imagemagick fonts-urw-base35
    nsis zip unzip
    clang-format-14 # scripts/check-format.sh: the C++ files are formatted as .clang-format says
    locales # the locale sources from which the tests build the locales they run the program under
    python3 unicode-data # scripts/make_letter_table.py: the character tables, made again by a test and compared
    unicode-cldr-core # plurals.xml: the plural categories the tests hold each language's rule against
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
fi
