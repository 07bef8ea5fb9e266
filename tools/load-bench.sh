#!/usr/bin/env bash
# Load benchmark: a generated profile (1,000,000 chat messages, 100,000 calls, 100,000 transfers)
# loaded into the log list without a control, as the command-line export does; the same profile
# and one of a tenth of its size (120,000 entries) loaded into a real list control, refreshed,
# re-sorted, switched to the other time zone, reloaded and closed, as the main window does; and the
# string pool alone; and the same large history written as the client's data-export archive,
# loaded against its main.db in alternating runs (CQ_BENCH_RUNS rounds, default 3: medians, the
# time ratio and the difference of the peak working sets). Each run is its own process under Wine,
# so its peak memory is its own; the control runs also print the whole process's time, start to
# exit. Prints figures; never fails on time.
# Also: a Teams export of 100,000 chat messages and 10,000 pictures loaded with and without its
# 10,000 media members (the same messages.json), medians of CQ_BENCH_RUNS alternating rounds and
# what indexing the members adds. `bash tools/load-bench.sh teams` runs only that part.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
cd "$root"

bash tools/build.sh "$build" load_bench

bench="$build/bench"
exe="$build/tools/load-bench/load_bench.exe"
rounds="${CQ_BENCH_RUNS:-3}"

# Loads each folder into the store in turn, rounds times; prints "name seconds peak" lines.
alternate() {
    local out="$1"
    shift
    : >"$out"
    for ((round = 1; round <= rounds; round++)); do
        for pair in "$@"; do
            LC_ALL=en_US.UTF-8 TZ=Asia/Shanghai wine "$exe" store "$(winepath -w "${pair#*=}" 2>/dev/null)" |
                awk -v source="${pair%%=*}" '/^load \(no control\)/ { seconds = $7 }
                                             /^peak working set/ { peak = $4 }
                                             END { print source, seconds, peak }' >>"$out"
        done
    done
}
median_of() { # file name -> median seconds
    awk -v name="$2" '$1 == name { v[++n] = $2 }
        END { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
              print n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }' "$1"
}

teams_bench() {
    local with="$bench/teams-media" without="$bench/teams-no-media"
    for folder in "$with" "$without"; do
        if [ ! -f "$folder/teams_export.tar" ]; then
            mkdir -p "$folder"
            local extra=()
            [ "$folder" = "$without" ] && extra=(--no-media-members)
            python3 tools/make-demo-profile.py --out "$folder" --teams-bench 10000 --messages 100000 "${extra[@]}" \
                >/dev/null
        fi
    done
    local figures="$bench/teams-media.txt"
    alternate "$figures" without="$without" with="$with"
    local a b
    a=$(median_of "$figures" without)
    b=$(median_of "$figures" with)
    echo "== Teams export, 110000 messages (10000 pictures), $rounds rounds (store, no control)"
    awk -v a="$a" -v b="$b" 'BEGIN {
        printf "without media members   median %6.3f s\n", a
        printf "with 10000 members      median %6.3f s\n", b
        printf "indexing adds           %+6.1f %% (goal: at most 10 %%)\n", (b - a) / a * 100 }'
}

if [ "${1:-}" = teams ]; then
    source tools/test-session.sh
    start_test_session "$build"
    trap stop_test_session EXIT
    teams_bench
    exit 0
fi
large="$bench/profile" # the same profile as the export benchmark, generated once for both
small="$bench/profile-120k"
mkdir -p "$bench"
source tools/bench-profile.sh
make_bench_profile "$large" 1000000 100000 100000
make_bench_profile "$small" 100000 10000 10000
archive="$bench/archive-profile" # the large profile's counts as an export archive, and nothing else
if ! compgen -G "$archive/*_export.tar" >/dev/null; then
    echo "Generating the archive of 1000000 messages, 100000 calls and 100000 transfers in $archive"
    rm -rf "$archive"
    mkdir -p "$archive"
    python3 tools/make-demo-profile.py --archive --out "$archive" --messages 1000000 --calls 100000 \
        --transfers 100000
fi

source tools/test-session.sh
start_test_session "$build"
trap stop_test_session EXIT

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
run read "$(winepath -w "$archive" 2>/dev/null)"

# The archive against main.db: the same counts of messages, calls and transfers, loaded into the
# store in turn.
figures="$bench/archive-vs-db.txt"
: >"$figures"
for ((round = 1; round <= rounds; round++)); do
    for source in db archive; do
        folder="$large"
        [ "$source" = archive ] && folder="$archive"
        LC_ALL=en_US.UTF-8 TZ=Asia/Shanghai wine "$exe" store "$(winepath -w "$folder" 2>/dev/null)" |
            awk -v source="$source" '/^load \(no control\)/ { seconds = $7 }
                                     /^peak working set/ { peak = $4 }
                                     END { print source, seconds, peak }' >>"$figures"
    done
done
echo "== data-export archive against main.db, $rounds rounds (store, no control)"
awk '
    function median(list, n,    i, j, t) {
        for (i = 1; i <= n; i++)
            for (j = i + 1; j <= n; j++)
                if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
        return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
    }
    { n[$1]++; seconds[$1, n[$1]] = $2; peak[$1, n[$1]] = $3 }
    END {
        for (s in n) {
            for (i = 1; i <= n[s]; i++) { t[i] = seconds[s, i]; p[i] = peak[s, i] }
            ms[s] = median(t, n[s])
            mp[s] = median(p, n[s])
        }
        printf "main.db load            median %6.3f s   peak working set %7.1f MiB\n", ms["db"], mp["db"]
        printf "archive load            median %6.3f s   peak working set %7.1f MiB\n", ms["archive"], mp["archive"]
        printf "archive / main.db       %6.2f (goal: at most 1.5)\n", ms["archive"] / ms["db"]
        printf "working set difference  %+6.1f MiB (goal: at most +64 MiB)\n", mp["archive"] - mp["db"]
    }' "$figures"

teams_bench
