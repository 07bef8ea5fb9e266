#!/usr/bin/env bash
# Query export benchmark: what "/query" adds to the command-line export of the large demo profile
# (1,000,000 messages, 100,000 calls, 100,000 transfers), as /stab, in alternating runs:
#   - every entry without a query, and with a query that keeps every entry (the whole search runs,
#     nothing is dropped);
#   - the calls only, once kept by "/query type:call" and once by the kind filters of the
#     configuration (no query: the same rows exported);
#   - the query benchmark (query_bench): the typing steps of the search box over the same profile
#     without a window.
# Prints the medians of CQ_BENCH_RUNS rounds (default 3) and each query's share; never fails on time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
runs="${CQ_BENCH_RUNS:-3}"
cd "$root"

bash tools/build.sh "$build" Chronoquaint query_bench

bench="$build/bench"
profile="$bench/profile"
mkdir -p "$bench"
source tools/bench-profile.sh
make_bench_profile "$profile" 1000000 100000 100000

source tools/test-session.sh
source tools/bench-timing.sh
trap stop_test_session EXIT
start_test_session "$build"
export LC_ALL="${CQ_BENCH_LOCALE:-en_US.UTF-8}"

# Two copies of the program: one on the defaults, one whose settings show only the calls.
every="$bench/query-every"
calls="$bench/query-calls"
mkdir -p "$every" "$calls"
cp "$build/Chronoquaint.exe" "$every/"
cp "$build/Chronoquaint.exe" "$calls/"
rm -f "$every/Chronoquaint.cfg"
printf '[General]\r\nShowChatMessages=0\r\nShowSendFiles=0\r\nShowRecvFiles=0\r\n' >"$calls/Chronoquaint.cfg"

profile_win="$(winepath -w "$profile")"
out_win="$(winepath -w "$bench/query-export.tab")"

time_of() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 </dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
lines() { iconv -f UTF-16LE -t UTF-8 "$bench/query-export.tab" 2>/dev/null | wc -l; }

names=(all all-query calls-filter calls-query)
for name in "${names[@]}"; do : >"$bench/query-$name.ms"; done
for ((i = 1; i <= runs; i++)); do
    time_of wine "$every/Chronoquaint.exe" /stab "$out_win" /logsfolder "$profile_win" >>"$bench/query-all.ms"
    all_lines=$(lines)
    time_of wine "$every/Chronoquaint.exe" /stab "$out_win" /logsfolder "$profile_win" \
        /query -zzqqxxnotthere >>"$bench/query-all-query.ms"
    all_query_lines=$(lines)
    time_of wine "$calls/Chronoquaint.exe" /stab "$out_win" /logsfolder "$profile_win" >>"$bench/query-calls-filter.ms"
    calls_lines=$(lines)
    time_of wine "$every/Chronoquaint.exe" /stab "$out_win" /logsfolder "$profile_win" \
        /query type:call >>"$bench/query-calls-query.ms"
    calls_query_lines=$(lines)
    echo "round $i: every entry $(tail -n1 "$bench/query-all.ms") ms ($all_lines lines)," \
         "with a query keeping every entry $(tail -n1 "$bench/query-all-query.ms") ms ($all_query_lines lines);" \
         "calls by the kind filters $(tail -n1 "$bench/query-calls-filter.ms") ms ($calls_lines lines)," \
         "by /query type:call $(tail -n1 "$bench/query-calls-query.ms") ms ($calls_query_lines lines)"
done
share() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f %%", (b > 0) ? (a - b) * 100.0 / b : 0 }'; }
all=$(median <"$bench/query-all.ms")
all_query=$(median <"$bench/query-all-query.ms")
calls_filter=$(median <"$bench/query-calls-filter.ms")
calls_query=$(median <"$bench/query-calls-query.ms")
echo
echo "median of $runs rounds, under Wine (each time includes starting the process)"
printf '  %-44s %8s ms\n' "/stab, every entry" "$all"
printf '  %-44s %8s ms  %s\n' "/stab /query keeping every entry" "$all_query" "$(share "$all_query" "$all")"
printf '  %-44s %8s ms\n' "/stab, the calls by the kind filters" "$calls_filter"
printf '  %-44s %8s ms  %s\n' "/stab /query type:call" "$calls_query" "$(share "$calls_query" "$calls_filter")"
echo
echo "== query_bench (the search alone, each keystroke's prefix, ms and rows kept)"
wine "$build/tools/query-bench/query_bench.exe" "$profile_win" </dev/null 2>&1 | tee "$bench/query-bench.txt"
