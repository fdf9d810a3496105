#!/usr/bin/env bash
# Builds the Windows packages of Quorix in build/windows/:
#   Quorix-1.00-win64.zip        portable: the program folder Quorix\ (Quorix.exe, lang\, doc\, LICENSE)
#   Quorix-1.00-win64-setup.exe  installer (64-bit, all users, under Program Files, with an uninstaller)
# Installs what is missing first (scripts/deps.sh, which brings makensis with Debian's nsis package).
# Both packages are reproducible: the same commit gives the same bytes (packaging/ReproducibleStage.cmake); the
# README says how to compare a download with them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/deps.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
(cd "$root/build/windows" && cpack -G "ZIP;NSIS")
echo "Packages:"
ls -l "$root"/build/windows/Quorix-*-win64.zip "$root"/build/windows/Quorix-*-win64-setup.exe
