#!/usr/bin/env bash
# One-file-per-conversation benchmark: the command-line export of the large demo profile (the same
# one tools/export-bench.sh uses) as one HTML file (/shtml) and split by conversation
# (/shtml <folder> /split), alternating under Wine, then the same pair on a copy of that profile
# whose chats are spread over many conversations (CQ_BENCH_CHATS, default 2,000), where
# the split's cost is the files themselves. Prints the median times and their ratios; never
# fails on time. CQ_BENCH_RUNS sets the rounds (default 3); CQ_BENCH_CHATS=0 skips the second pair
# (CQ_BENCH_CHATS=100000 is the case of many conversations: the split's own work must stay linear).
# CQ_BENCH_COMPARE names another build's Chronoquaint.exe, whose split runs in the same rounds.
# For the many-chats pair it also runs the split again over its own files (each name is then
# found at once, and each file replaced), and times creating the split's file names again, empty,
# in a new folder (tools/create-files), as the split creates them: the part of the split that is
# the file system's. Under Wine a new name given by a Windows path is looked for in its folder by
# reading the whole folder, so creating files that way grows with the square of the files; the
# split creates the files of a folder it made through the folder's Unix form, which Wine looks
# up by the exact name (export/ExactNameFolder.h). CQ_BENCH_WINDOWS_NAMES=1 also times creating
# them through the Windows path (at 100,000 conversations that takes about 25 minutes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
runs="${CQ_BENCH_RUNS:-3}"
chats="${CQ_BENCH_CHATS:-2000}"
cd "$root"

# CQ_BENCH_PROGRAM times an executable built elsewhere (then nothing is built here).
if [ -z "${CQ_BENCH_PROGRAM:-}" ]; then
    bash tools/build.sh "$build" Chronoquaint create_files
else
    bash tools/build.sh "$build" create_files
fi

bench="$build/bench"
profile="$bench/profile"
mkdir -p "$bench"
source tools/bench-profile.sh
make_bench_profile "$profile" 1000000 100000 100000

many="$bench/profile-$chats-chats"
if [ "$chats" -gt 0 ] && [ ! -f "$many/main.db" ]; then
    echo "Copying the profile with its messages spread over $chats chats into $many"
    mkdir -p "$many"
    cp "$profile/main.db" "$many/main.db.part"
    python3 - "$many/main.db.part" "$chats" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE Messages SET chatname = '#bench/$chat' || (id % ?)", (int(sys.argv[2]),))
db.commit()
db.close()
PY
    mv "$many/main.db.part" "$many/main.db"
fi

source tools/test-session.sh
source tools/bench-timing.sh
trap stop_test_session EXIT
start_test_session "$build"
export LC_ALL="${CQ_BENCH_LOCALE:-en_US.UTF-8}"
program="${CQ_BENCH_PROGRAM:-$build/Chronoquaint.exe}"
compare="${CQ_BENCH_COMPARE:-}"


# create_ms <folder whose names to use> [exact]: the milliseconds create_files takes to make them
# again in build/bench/empty-files (made anew), in one process, without its start.
create_ms() {
    rm -rf "$bench/empty-files"
    local ms
    ms=$(wine "$build/create_files.exe" "$1" "$(winepath -w "$bench/empty-files")" ${2:+"$2"} </dev/null 2>/dev/null |
        tr -d '\r' | sed -n 's/^.* created in \([0-9]*\) ms$/\1/p')
    echo "${ms:-0}"
}

# bench_pair <label> <profile folder>
bench_pair() {
    local label="$1" folder="$2"
    local profile_win single_win split_win
    profile_win="$(winepath -w "$folder")"
    single_win="$(winepath -w "$bench/split-single.html")"
    split_win="$(winepath -w "$bench/split-folder")"
    : >"$bench/single.ms"; : >"$bench/split.ms"; : >"$bench/compare.ms"
    for ((i = 1; i <= runs; i++)); do
        ms_of wine "$program" /shtml "$single_win" /logsfolder "$profile_win" >>"$bench/single.ms"
        if [ -n "$compare" ]; then
            rm -rf "$bench/split-folder"
            ms_of wine "$compare" /shtml "$split_win" /split /logsfolder "$profile_win" >>"$bench/compare.ms"
            echo "$label round $i: compared build /shtml /split $(tail -n1 "$bench/compare.ms") ms"
        fi
        rm -rf "$bench/split-folder"
        ms_of wine "$program" /shtml "$split_win" /split /logsfolder "$profile_win" >>"$bench/split.ms"
        echo "$label round $i: /shtml $(tail -n1 "$bench/single.ms") ms," \
             "/shtml /split $(tail -n1 "$bench/split.ms") ms"
    done
    local single split files
    single=$(median <"$bench/single.ms")
    split=$(median <"$bench/split.ms")
    files=$(find "$bench/split-folder" -type f | wc -l)
    echo
    echo "$label: median of $runs rounds, under Wine (each time includes starting the process)"
    printf '  %-24s %8s ms  %s\n' "/shtml" "$single" "($(stat -c %s "$bench/split-single.html") bytes)"
    printf '  %-24s %8s ms  %s\n' "/shtml /split" "$split" \
        "($files files with index.html, $(du -sb "$bench/split-folder" | cut -f1) bytes)"
    if [ -n "$compare" ]; then
        printf '  %-24s %8s ms\n' "compared /shtml /split" "$(median <"$bench/compare.ms")"
    fi
    echo "  split / single: $(ratio "$split" "$single")   (goal: at most 2.00)"
    if [ "$#" -gt 2 ]; then
        # The split again over its own files: each name is then found at once, so this is the
        # split's own work without Wine's search of the folder for every new name.
        local again
        again=$(ms_of wine "$program" /shtml "$split_win" /split /logsfolder "$profile_win")
        printf '  %-24s %8s ms\n' "/split again, same folder" "$again"
        echo "  again / single: $(ratio "$again" "$single")   (every file replaced, none created)"
        # The same names created empty under Wine, in one process: through the folder's exact
        # form, as the split creates them in a folder it made, and (CQ_BENCH_WINDOWS_NAMES=1,
        # slow: each new name a search of the folder) through its Windows path, as a program
        # that writes the folder as any other pays.
        local create windows=""
        create=$(create_ms "$split_win" exact)
        printf '  %-24s %8s ms  (%s files, the split'"'"'s names, as the split creates them)\n' \
            "creating the files" "$create" "$(find "$bench/empty-files" -type f | wc -l)"
        if [ -n "${CQ_BENCH_WINDOWS_NAMES:-}" ]; then
            windows=$(create_ms "$split_win")
            printf '  %-24s %8s ms  (the same through the folder'"'"'s Windows path)\n' "creating them again" "$windows"
        fi
        rm -rf "$bench/empty-files"
        echo "  (split - creating) / single: $(ratio "$((split - create))" "$single")   (goal: at most 3.00)"
        if [ -n "$windows" ]; then
            echo "  (split - creating by Windows path) / single: $(ratio "$((split - windows))" "$single")"
        fi
    fi
    echo
}

bench_pair "profile" "$profile"
if [ "$chats" -gt 0 ]; then
    bench_pair "$chats chats" "$many" with-files
fi
rm -rf "$bench/split-folder" "$bench/split-single.html"
