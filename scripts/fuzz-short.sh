#!/bin/sh
# Runs every built libFuzzer target for SECONDS seconds, JOBS of them at a
# time (a fuzzer takes one core), from its grown corpus in
# build-fuzz/corpus/<target> and its seeds in fuzz/corpus/<target> when it
# has any. Each target's output goes to build-fuzz/logs/<target>.log; the
# figures of each are printed, and the whole log of one that fails.
# Usage: scripts/fuzz-short.sh SECONDS JOBS        (make fuzz)
set -eu
cd "$(dirname "$0")/.."

if [ "$1" = --one ]; then
    seconds=$2
    target=$3
    name=$(basename "$target")
    log=build-fuzz/logs/$name.log
    mkdir -p build-fuzz/corpus/"$name"
    seeds=fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=
    # shellcheck disable=SC2086 # no seeds: no argument
    if "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/logs/"$name"- \
        build-fuzz/corpus/"$name" $seeds >"$log" 2>&1; then
        echo "== $name: $(grep -m1 '^Done' "$log")"
    else
        echo "== $name FAILED:"
        cat "$log"
        exit 1
    fi
    exit 0
fi

mkdir -p build-fuzz/logs
for f in build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] && echo "$f"
done | xargs -P "$2" -n 1 "$0" --one "$1"
