#!/usr/bin/env bash
# The statistics of a hostile history (bench/HostileHistory.h: 5,000
# players, 534,600 combinations of settings, days that go back) beside an
# awk script that only counts rounds and wins per player
# (bench/count_rounds.awk), each timed from outside with its peak memory.
#
#   bench/stats_vs_awk.sh [MEGABYTES...]      (default: 100 1024)
#
# Needs the Linux build in build/ (zorkubik, bench_hostile_history), or
# BUILD naming another; GAME names another zorkubik to compare. The
# histories are made once in ${TMPDIR:-/tmp}/zk-stats-vs-awk and read once
# before the runs, so that both read from the page cache. Each program runs
# RUNS times (default 3) in turn; printed are the median time, the largest
# peak resident memory, and our time over awk's. For every size after the
# first, the ratio of times to the first is printed too.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
game=${GAME:-$build/zorkubik}
runs=${RUNS:-3}
dir=${TMPDIR:-/tmp}/zk-stats-vs-awk
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1024)
mkdir -p "$dir"

# "seconds peak-KB" of one run of the command, its output thrown away.
measure() {
    /usr/bin/time -o "$dir/time.txt" -f '%e %M' "$@" >/dev/null 2>&1 || true
    tail -n 1 "$dir/time.txt"
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
largest() { printf '%s\n' "$@" | sort -g | tail -n 1; }

first_ours=""
first_size=""
for mb in "${sizes[@]}"; do
    history=$dir/history-$mb.txt
    [ -s "$history" ] || "$build/bench_hostile_history" "$history" "$mb"
    # The program reads the history beside its copy.
    place=$dir/game-$mb
    mkdir -p "$place"
    cp "$game" "$place/zorkubik"
    ln -f "$history" "$place/История.txt" 2>/dev/null || cp "$history" "$place/История.txt"
    cat "$history" >/dev/null
    awk_t=() awk_m=() our_t=() our_m=()
    for ((i = 0; i < runs; ++i)); do
        read -r t m < <(measure env LC_ALL=C awk -f "$root/bench/count_rounds.awk" "$history")
        awk_t+=("$t") awk_m+=("$m")
        read -r t m < <(measure "$place/zorkubik" --stats)
        our_t+=("$t") our_m+=("$m")
    done
    at=$(median "${awk_t[@]}") am=$(largest "${awk_m[@]}")
    ot=$(median "${our_t[@]}") om=$(largest "${our_m[@]}")
    bytes=$(stat -c %s "$history")
    printf '%6d MB  awk %7.2f s %7.1f MB   zorkubik --stats %7.2f s %7.1f MB   time %.2f x awk\n' \
        $((bytes >> 20)) "$at" "$(echo "$am / 1024" | bc -l)" "$ot" "$(echo "$om / 1024" | bc -l)" \
        "$(echo "$ot / $at" | bc -l)"
    if [ -z "$first_ours" ]; then
        first_ours=$ot first_size=$bytes
    else
        printf '          %.1f times the bytes of the first: %.1f times its time\n' \
            "$(echo "$bytes / $first_size" | bc -l)" "$(echo "$ot / $first_ours" | bc -l)"
    fi
done
