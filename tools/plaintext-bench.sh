#!/usr/bin/env bash
# Plain-text benchmark on hostile chat texts: profiles whose messages are long texts of markup that
# cannot be read (tags opened and never closed, unclosed comments and sections, quotes that never
# end, thousands of nested tags), each exported with /stab with and without /plaintext in turns
# under Wine. Prints the median times, the difference that rendering costs and the bound
# 1.5 x (without) + 500 ms; never fails on time.
#   CQ_BENCH_RUNS      rounds (default 3)
#   CQ_BENCH_MESSAGES  messages per profile (default 200; the unclosed-tag profile also runs 1,000)
#   CQ_BENCH_UNITS     UTF-16 units per message (default 32,700)
#   CQ_BENCH_COMPARE   another Chronoquaint.exe run in the same turns (for before/after figures)
#   CQ_BENCH_PROGRAM   the executable to time instead of the build's
#   CQ_BENCH_KINDS     the kinds of text to time (default: all of them)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
runs="${CQ_BENCH_RUNS:-3}"
messages="${CQ_BENCH_MESSAGES:-200}"
units="${CQ_BENCH_UNITS:-32700}"
compare="${CQ_BENCH_COMPARE:-}"
cd "$root"

bash tools/build.sh "$build" Chronoquaint

bench="$build/bench/plaintext"
mkdir -p "$bench"

# make_profile <name> <messages>: a main.db whose chat messages are all of one hostile kind.
make_profile() {
    local name="$1" count="$2" folder="$bench/$1-$2-$units"
    if [ ! -f "$folder/main.db" ]; then
        echo "Generating $count messages of kind '$name' ($units units each) in $folder" >&2
        rm -rf "$folder"
        mkdir -p "$folder"
        python3 tools/make-demo-profile.py --out "$folder" --messages 0 --calls 0 --transfers 0 >/dev/null
        python3 - "$folder/main.db" "$name" "$count" "$units" <<'PY'
import sqlite3, sys
path, kind, count, units = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])

def repeat(piece):
    return (piece * (units // len(piece) + 1))[:units]

def nested():
    # A thousand open tags, their text, a thousand closes, as often as fits.
    block = "<b>" * 1000 + "x" + "</b>" * 1000
    return repeat(block)

bodies = {
    # The three openings that never close, in turns.
    "unclosed-tags": lambda: repeat("<a </a <!a "),
    # Quoted attribute values that never end, and tags without quotes around their values.
    "unclosed-quotes": lambda: repeat('<a href="x <b title=\'y <i class=z w '),
    # Comments, sections and end tags of text that is not shown, all left open.
    "unclosed-comments": lambda: repeat("<!-- <![CDATA[ <style> <script> &amp &#x "),
    "nested": nested,
    # File messages whose elements never close.
    "unclosed-files": lambda: "<files>" + repeat('<file size="1">a <file ')[7:],
    "unclosed-uriobject": lambda: "<URIObject>" + repeat("<meta <OriginalName <Title>")[11:],
    # Well-formed HTML as the newer client writes it: the renderer's ordinary work.
    "html": lambda: repeat('<p>Hello <at id="8:x">Jane</at>, see <a href="https://example.org/?a=1&amp;b=2">'
                           'this</a>&nbsp;&hellip;</p><div><ss type="heart"/><br></div>'),
}
db = sqlite3.connect(path)
body = bodies[kind]()
assert len(body.encode("utf-16-le")) == 2 * units
# Every text different, as a history's are: the program renders each distinct text once. The
# number goes at the end, where it leaves a file message one.
def numbered(i):
    return body[:units - len(" %d" % i)] + " %d" % i
db.executemany("INSERT INTO Messages (id, chatname, author, from_dispname, timestamp, chatmsg_type, body_xml,"
               " type, is_permanent) VALUES (?, '#bench/$chat', 'bench.user', 'Bench User', ?, 3, ?, 61, 1)",
               ((i, 1500000000 + i, numbered(i)) for i in range(1, count + 1)))
db.commit()
db.close()
PY
    fi
    echo "$folder"
}

source tools/test-session.sh
source tools/bench-timing.sh
trap stop_test_session EXIT
start_test_session "$build"
export LC_ALL="${CQ_BENCH_LOCALE:-en_US.UTF-8}"
program="${CQ_BENCH_PROGRAM:-$build/Chronoquaint.exe}"
out_win="$(winepath -w "$bench/out.txt")"


# bench_profile <label> <folder> <program>...: medians of /stab and /stab /plaintext per program.
bench_profile() {
    local label="$1" folder="$2"
    shift 2
    local profile_win
    profile_win="$(winepath -w "$folder")"
    local -a programs=("$@")
    local p i
    for p in "${!programs[@]}"; do : >"$bench/markup.$p"; : >"$bench/plain.$p"; done
    for ((i = 1; i <= runs; i++)); do
        for p in "${!programs[@]}"; do
            ms_of wine "${programs[$p]}" /stab "$out_win" /logsfolder "$profile_win" >>"$bench/markup.$p"
            ms_of wine "${programs[$p]}" /stab "$out_win" /plaintext /logsfolder "$profile_win" >>"$bench/plain.$p"
        done
    done
    echo "$label: median of $runs rounds under Wine (each time includes starting the process)"
    for p in "${!programs[@]}"; do
        local markup plain
        markup=$(median <"$bench/markup.$p")
        plain=$(median <"$bench/plain.$p")
        awk -v name="${programs[$p]}" -v m="$markup" -v t="$plain" 'BEGIN {
            printf "  %s\n    /stab %8d ms   /stab /plaintext %8d ms   difference %8d ms   bound %8d ms  %s\n",
                   name, m, t, t - m, 1.5 * m + 500, (t <= 1.5 * m + 500) ? "(within)" : "(OVER)" }'
    done
    echo
}

programs=("$program")
if [ -n "$compare" ]; then
    programs+=("$compare")
fi
for kind in ${CQ_BENCH_KINDS:-unclosed-tags unclosed-quotes unclosed-comments unclosed-files unclosed-uriobject nested html}; do
    folder="$(make_profile "$kind" "$messages")"
    bench_profile "$kind, $messages messages of $units units" "$folder" "${programs[@]}"
done
if [ "$messages" -lt 1000 ] && [ -z "${CQ_BENCH_KINDS:-}" ]; then
    folder="$(make_profile unclosed-tags 1000)"
    bench_profile "unclosed-tags, 1000 messages of $units units" "$folder" "${programs[@]}"
fi
rm -f "$bench/out.txt"
