#!/usr/bin/env bash
# WAL benchmark: a profile whose main.db is about 1 GB (a small history, 23 entries, and the free
# pages of a deleted 1 GB table, as a long-used client database has) exported from the command
# line as it is and with a -wal beside it (the same database in WAL mode, one more row still in
# the -wal, no -shm: the client ended without a checkpoint). Each run is its own process under
# Wine, timed from start to exit; the two profiles alternate round by round (CQ_BENCH_RUNS, default
# 5), and with CQ_BENCH_COMPARE=path/to/Chronoquaint.exe that build runs in the same turns. Prints
# the median and range of each, the ratio WAL / plain, and whether the WAL profile's folder is
# still the same byte for byte. Prints figures; never fails on time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
runs="${CQ_BENCH_RUNS:-5}"
cd "$root"

bash tools/build.sh "$build" Chronoquaint

bench="$build/bench/wal-profile"
if [ ! -f "$bench/wal/main.db-wal" ]; then
    echo "Generating the 1 GB profiles in $bench"
    rm -rf "$bench"
    mkdir -p "$bench/source" "$bench/plain" "$bench/wal" "$bench/staging"
    python3 tools/make-demo-profile.py --out "$bench/source" --messages 20 --calls 2 --transfers 1 >/dev/null
    python3 - "$bench" <<'PY'
import shutil, sqlite3, sys
bench = sys.argv[1]
db = sqlite3.connect(bench + "/source/main.db")
db.execute("PRAGMA journal_mode=DELETE")
db.execute("CREATE TABLE Padding (data BLOB)")
for _ in range(1000):
    db.execute("INSERT INTO Padding VALUES (zeroblob(1000000))")
db.commit()
db.execute("DROP TABLE Padding")  # its pages stay in the file as free pages
db.commit()
db.close()
shutil.copyfile(bench + "/source/main.db", bench + "/plain/main.db")
shutil.copyfile(bench + "/source/main.db", bench + "/staging/main.db")
db = sqlite3.connect(bench + "/staging/main.db", isolation_level=None)
db.execute("PRAGMA journal_mode=WAL")
db.execute("PRAGMA wal_autocheckpoint=0")
db.execute("INSERT INTO Messages (id, timestamp, author, body_xml, chatmsg_type) "
           "VALUES (999999, 1372109000, 'wal.author', 'in the wal', 3)")
# Copied while the connection is open: closing would checkpoint the -wal away.
shutil.copyfile(bench + "/staging/main.db", bench + "/wal/main.db")
shutil.copyfile(bench + "/staging/main.db-wal", bench + "/wal/main.db-wal")
db.close()
PY
    rm -rf "$bench/source" "$bench/staging"
fi
ls -l "$bench/plain" "$bench/wal"

source tools/test-session.sh
start_test_session "$build"
trap stop_test_session EXIT

fingerprint() { (cd "$1" && ls -l --time-style=+%s . && md5sum *); }
before="$(fingerprint "$bench/wal")"

builds=("$build/Chronoquaint.exe")
names=("this build")
if [ -n "${CQ_BENCH_COMPARE:-}" ]; then
    builds+=("$CQ_BENCH_COMPARE")
    names+=("compared build")
fi
out="$(mktemp -d)"
declare -A times
for ((round = 1; round <= runs; round++)); do
    for i in "${!builds[@]}"; do
        for profile in plain wal; do
            start=$(date +%s%N)
            wine "${builds[$i]}" /stab "$(winepath -w "$out/out.tab")" /logsfolder \
                "$(winepath -w "$bench/$profile")" </dev/null >/dev/null 2>&1 || echo "exit code $? ($profile)"
            end=$(date +%s%N)
            times[$i,$profile]+="$(( (end - start) / 1000000 )) "
        done
    done
done
rm -rf "$out"

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
range() { tr ' ' '\n' | grep -v '^$' | sort -n | awk 'NR==1{lo=$1} {hi=$1} END {print lo "-" hi}'; }
for i in "${!builds[@]}"; do
    plain=$(echo "${times[$i,plain]}" | median)
    wal=$(echo "${times[$i,wal]}" | median)
    echo "${names[$i]} (${builds[$i]}), $runs rounds, ms from start to exit:"
    echo "  without WAL: median $plain, range $(echo "${times[$i,plain]}" | range)"
    echo "  with WAL:    median $wal, range $(echo "${times[$i,wal]}" | range)"
    echo "  WAL / plain: $(awk -v a="$wal" -v b="$plain" 'BEGIN {printf "%.2f", a / b}')"
done
if [ "$before" = "$(fingerprint "$bench/wal")" ]; then
    echo "WAL profile folder unchanged byte for byte"
else
    echo "WAL profile folder CHANGED"
fi
