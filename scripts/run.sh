#!/usr/bin/env bash
# Sets up, builds and starts the game. Its files are kept beside the
# executable, in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target zorkubik
exec ./build/zorkubik
