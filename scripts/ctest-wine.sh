#!/usr/bin/env bash
# Runs the Windows build's tests under Wine with ctest, in the build folder
# named first; the rest of the arguments go to ctest.
#
# Under a heavy parallel load a Wine process now and then ends at its start,
# before the program it runs has printed anything. Such a test, and only
# such a test, is run again, up to twice, and each re-run is printed with
# its reason. A test that printed anything ran, and its failure fails the
# run.
set -uo pipefail
build=$1
shift
cd "$build" || exit 1
log=Testing/Temporary/LastTest.log
failed_list=Testing/Temporary/LastTestsFailed.log

ctest --output-on-failure "$@"
status=$?
[ $status -eq 0 ] && exit 0
[ -f "$failed_list" ] || exit $status
cp "$log" Testing/Temporary/FirstRun.log

# silent NAME LOG: true when the test's output in the log has no line.
silent() {
    awk -v name="$1" '
        $0 ~ /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); mine = ($0 == name); next }
        mine && /^Output:$/ { getline; inside = 1; next }
        mine && inside && /^<end of output>$/ { inside = 0; mine = 0; next }
        mine && inside && NF > 0 { lines++ }
        END { exit lines > 0 }' "$2"
}

mapfile -t failed < <(sed 's/^[0-9]*://' "$failed_list")
result=0
for name in "${failed[@]}"; do
    if ! silent "$name" Testing/Temporary/FirstRun.log; then
        echo "failed after it started, not run again: $name"
        result=1
        continue
    fi
    passed=""
    for attempt in 1 2; do
        echo "re-run $attempt of $name: Wine printed nothing, so the program never started"
        # An exact name: ctest takes -R as a pattern.
        pattern="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|/]/\\&/g')\$"
        if ctest --output-on-failure --no-tests=error -R "$pattern" --timeout 600; then
            passed=1
            break
        fi
        silent "$name" "$log" || break
    done
    if [ -z "$passed" ]; then
        echo "failed: $name"
        result=1
    fi
done
exit $result
