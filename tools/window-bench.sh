#!/usr/bin/env bash
# Window benchmark: the real Chronoquaint.exe on the generated profiles of the load benchmark
# (1,200,000 entries, and 120,000), each step timed from another process (window_bench): from the
# start to the sorted list on screen, column clicks on the header, the time-zone toggle, the
# reload (F5) and the close until the process has ended, and the program's peak working set.
# Prints figures; never fails on time.   CQ_BENCH_RUNS sets the rounds (default 1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
cd "$root"

bash tools/build.sh "$build" Chronoquaint window_bench

bench="$build/bench"
large="$bench/profile"
small="$bench/profile-120k"
mkdir -p "$bench"
source tools/bench-profile.sh
make_bench_profile "$large" 1000000 100000 100000
make_bench_profile "$small" 100000 10000 10000

# A copy of the program of its own, whose settings file is removed before each run, so every run
# starts on the defaults (sorted by record number, local time).
app="$bench/window-app"
mkdir -p "$app"
cp "$build/Chronoquaint.exe" "$app/"

source tools/test-session.sh
start_test_session "$build"
trap stop_test_session EXIT

# A zone with an offset, so that the toggle changes every time shown.
export TZ=Asia/Shanghai LC_ALL=en_US.UTF-8
runs="${CQ_BENCH_RUNS:-1}"
for profile in "$small" "$large"; do
    for ((round = 1; round <= runs; round++)); do
        echo "== $(basename "$profile"), round $round"
        rm -f "$app/Chronoquaint.cfg"
        wine "$build/tools/window-bench/window_bench.exe" "$(winepath -w "$app/Chronoquaint.exe" 2>/dev/null)" \
            "$(winepath -w "$profile" 2>/dev/null)" || echo "(the run did not finish)"
    done
done
