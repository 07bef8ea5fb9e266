#!/usr/bin/env bash
# Window benchmark: the real Chronoquaint.exe on the generated profiles of the load benchmark
# (1,200,000 entries, and 120,000), each step timed from another process (window_bench): from the
# start to the sorted list on screen, column clicks on the header, the time-zone toggle, the
# reload (F5), queries typed into the search box key by key (each key until the status bar shows
# its count; median and 95th percentile), auto-fit of the column widths, Select All and Deselect
# All, the grid lines, column clicks, the copy and Deselect All with one row in ten selected, and
# the close until the process has ended, and the program's peak working set.
# Wine's desktop process is started before the clock (a user's desktop is always running). Prints
# figures, and with CQ_BENCH_RUNS rounds (default 1) the median of each; never fails on time.
# CQ_BENCH_COMPARE=<another Chronoquaint.exe> runs it in turns with this build's, round by round,
# and prints the medians of both: this machine's speed drifts over minutes, turns keep it fair.
# CQ_BENCH_SETTINGS=<a Chronoquaint.cfg> starts every run from those settings instead of the
# defaults (for example "[General]" and "ShowPlainText=1" for the plain-text messages).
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
programs=("$app")
if [ -n "${CQ_BENCH_COMPARE:-}" ]; then
    compared="$bench/window-app-compared"
    mkdir -p "$compared"
    cp "$CQ_BENCH_COMPARE" "$compared/Chronoquaint.exe"
    programs+=("$compared")
fi

source tools/test-session.sh
start_test_session "$build"
trap stop_test_session EXIT

label() {
    if [ "$1" = "$app" ]; then echo "this build"; else echo "compared: $CQ_BENCH_COMPARE"; fi
}

# The median and range of each step in a file of figures.
print_medians() {
    awk '
        { sub(/\r$/, "") }
        / s$/ { name = substr($0, 1, 29); value = $(NF - 1)
                         if (!(name in count)) order[++names] = name
                         values[name, ++count[name]] = value }
        / MiB$/ { name = substr($0, 1, 29); value = $(NF - 1)
                  if (!(name in count)) order[++names] = name
                  values[name, ++count[name]] = value; unit[name] = "MiB" }
        END {
            for (k = 1; k <= names; k++) {
                name = order[k]; n = count[name]
                for (i = 1; i <= n; i++) list[i] = values[name, i]
                for (i = 1; i <= n; i++)
                    for (j = i + 1; j <= n; j++)
                        if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
                median = n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
                printf "%s%8.3f %s   (%.3f to %.3f)\n", name, median, unit[name] ? unit[name] : "s", list[1], list[n]
            }
        }' "$1"
}

# A zone with an offset, so that the toggle changes every time shown.
export TZ=Asia/Shanghai LC_ALL=en_US.UTF-8
runs="${CQ_BENCH_RUNS:-1}"
for profile in "$small" "$large"; do
    for program in "${programs[@]}"; do
        : >"$program/window-$(basename "$profile").txt"
    done
    for ((round = 1; round <= runs; round++)); do
        for program in "${programs[@]}"; do
            echo "== $(basename "$profile"), $(label "$program"), round $round"
            rm -f "$program/Chronoquaint.cfg"
            if [ -n "${CQ_BENCH_SETTINGS:-}" ]; then
                cp "$CQ_BENCH_SETTINGS" "$program/Chronoquaint.cfg"
            fi
            wine "$build/tools/window-bench/window_bench.exe" \
                "$(winepath -w "$program/Chronoquaint.exe" 2>/dev/null)" "$(winepath -w "$profile" 2>/dev/null)" |
                tee -a "$program/window-$(basename "$profile").txt" || echo "(the run did not finish)"
        done
    done
    # Under Wine on a shared machine one start can take half again as long as the next: with
    # several rounds, the median of each step.
    if ((runs > 1)) || ((${#programs[@]} > 1)); then
        for program in "${programs[@]}"; do
            echo "== $(basename "$profile"), $(label "$program"), median of $runs rounds"
            print_medians "$program/window-$(basename "$profile").txt"
        done
    fi
done
