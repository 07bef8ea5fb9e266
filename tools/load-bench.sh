#!/usr/bin/env bash
# Load benchmark: a generated profile (1,000,000 chat messages, 100,000 calls, 100,000 transfers)
# loaded into the log list without a control, as the command-line export does; the same profile
# and one of a tenth of its size (120,000 entries) loaded into a real list control, refreshed,
# re-sorted, switched to the other time zone, reloaded and closed, as the main window does; and the
# string pool alone. Each run is its own process under Wine, so its peak memory is its own; the
# control runs also print the whole process's time, start to exit. Prints figures; never fails on
# time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
cd "$root"

bash tools/build.sh "$build" load_bench

bench="$build/bench"
large="$bench/profile" # the same profile as the export benchmark, generated once for both
small="$bench/profile-120k"
mkdir -p "$bench"
source tools/bench-profile.sh
make_bench_profile "$large" 1000000 100000 100000
make_bench_profile "$small" 100000 10000 10000

source tools/test-session.sh
start_test_session "$build"
trap stop_test_session EXIT

exe="$build/tools/load-bench/load_bench.exe"
run() {
    echo "== load_bench $*"
    LC_ALL=en_US.UTF-8 TZ=Asia/Shanghai wine "$exe" "$@"
}
run intern 1000000
run read "$(winepath -w "$large" 2>/dev/null)"
run store "$(winepath -w "$large" 2>/dev/null)"
timed() {
    local start end
    start=$(date +%s.%N)
    run "$@"
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "whole process, start to exit %8.3f s\n", e - s }'
}
timed control "$(winepath -w "$small" 2>/dev/null)"
timed control "$(winepath -w "$large" 2>/dev/null)"
