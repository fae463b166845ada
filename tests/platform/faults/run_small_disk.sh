#!/bin/sh
# Runs the test on a 16 KB file system of its own, mounted in a private mount
# namespace; where the machine does not allow that, the test skips.
exe=$1
dir=$(mktemp -d)
if unshare -m --propagation private sh -c 'mount -t tmpfs -o size=16k tmpfs "$1"' sh "$dir" 2>/dev/null; then
    unshare -m --propagation private sh -c 'mount -t tmpfs -o size=16k tmpfs "$1" && ZK_SMALL_DIR="$1" "$2"' sh "$dir" "$exe"
    status=$?
else
    "$exe"
    status=$?
fi
rmdir "$dir"
exit $status
