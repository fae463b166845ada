#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the Debian package,
# the build with AddressSanitizer and UndefinedBehaviorSanitizer, and the
# Windows build, cross-compiled with mingw-w64, whose tests run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
# ctest names a skipped test but not why: each one's reason, from the run's log.
skip_reasons() {
    awk '/^\[ RUN      \] /{name=$4} /: Skipped$/{getline reason; print "skipped: " name ": " reason}' \
        "$1/Testing/Temporary/LastTest.log" 2>/dev/null || true
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 600)
skip_reasons build

# The Debian package, from a build of its own made for /usr: built, and as
# root installed with apt-get, played by another user and removed.
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DZK_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build build-deb -j"$jobs" --target zorkubik manpage
rm -f build-deb/zorkubik_*.deb
(cd build-deb && cpack -G DEB)
./tests/package/package_test.sh build-deb/zorkubik_*_amd64.deb

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZK_SANITIZE=ON -DZK_BUILD_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 900)
skip_reasons build-asan

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-win -j"$jobs"
# A test that Wine did not even start (no line of output) is run again, with
# its reason printed; any other failure fails the run.
./scripts/ctest-wine.sh build-win -j"$jobs" --timeout 600
skip_reasons build-win
