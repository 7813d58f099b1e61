#!/bin/sh
# Runs every benchmark and writes bench/RESULTS.md. Usage: bench/run.sh [bench.py options]
# Builds Halvane and the bench programs in BENCH_BUILD (default build-bench),
# installs the peer (kshutdown) and the tools when they are missing.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BENCH_BUILD:-build-bench}

scripts/install-deps.sh hyperfine kshutdown pulseaudio libx11-dev libxdamage-dev x11-utils time valgrind
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target halvane floor mapwait proclist_bench look_bench
exec /usr/bin/python3 bench/bench.py --build "$BUILD" "$@"
