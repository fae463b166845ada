#!/usr/bin/env bash
# Sets up, cross-builds the Windows program with mingw-w64 and packs it:
# dist/zorkubik-windows-x64.zip holds zorkubik.exe, one statically linked
# executable that runs from any folder and keeps its files beside itself,
# with a readme and the licence; dist/zorkubik-windows-x64-setup.exe installs
# the same for the current user, with a Start menu entry and an uninstaller.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-win -j"$(nproc)" --target dist
ls -l dist/zorkubik-windows-x64.zip dist/zorkubik-windows-x64-setup.exe
