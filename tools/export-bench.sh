#!/usr/bin/env bash
# Export benchmark: the command-line export of a large demo profile (1,000,000 messages, 100,000
# calls, 100,000 transfers) with /stab and /sxml, against SQLite's own shell built from the same
# sources printing the same three SELECTs in tab mode to a file, and against the same shell only
# scanning those columns (the floor: reading the data at all). All runs go under Wine, alternating,
# so a slower moment of the machine hits every contender alike. Prints figures; never fails on time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
runs="${CQ_BENCH_RUNS:-3}"
cd "$root"

bash tools/build.sh "$build" Chronoquaint sqlite3-shell export_profile

bench="$build/bench"
profile="$bench/profile"
mkdir -p "$bench"
source tools/bench-profile.sh
make_bench_profile "$profile" 1000000 100000 100000

# The program's own queries; the shell prints them as tab-separated UTF-8.
queries="SELECT id, call_name, identity, dispname, call_duration, type, status from CallMembers;
SELECT id, type, partner_handle, partner_dispname, status, starttime, finishtime, filepath, filesize from Transfers;
SELECT id, timestamp, author, from_dispname, body_xml, dialog_partner, chatname from Messages WHERE chatmsg_type = 3;"
floor="SELECT sum(id + length(call_name) + length(identity) + length(dispname) + call_duration + type + status) from CallMembers;
SELECT sum(id + type + length(partner_handle) + length(partner_dispname) + status + starttime + finishtime + length(filepath) + length(filesize)) from Transfers;
SELECT sum(id + timestamp + length(author) + length(from_dispname) + length(body_xml) + length(dialog_partner) + length(chatname)) from Messages WHERE chatmsg_type = 3;"

# The session first: its persistent wineserver must be the first one of the prefix.
source tools/test-session.sh
source tools/bench-timing.sh
trap stop_test_session EXIT
start_test_session "$build"

db_win="$(winepath -w "$profile/main.db")"
shell_out_win="$(winepath -w "$bench/shell.txt")"
printf '.mode tabs\n.output %s\n%s\n' "${shell_out_win//\\//}" "$queries" >"$bench/shell.sql"
printf '%s\n' "$floor" >"$bench/floor.sql"
export LC_ALL="${CQ_BENCH_LOCALE:-en_US.UTF-8}"

profile_win="$(winepath -w "$profile")"
tab_win="$(winepath -w "$bench/export.tab")"
xml_win="$(winepath -w "$bench/export.xml")"
program="$build/Chronoquaint.exe"
shell="$build/sqlite3-shell.exe"

# Milliseconds of one command reading its input from a file.
time_of() {
    local input="$1" start end
    shift
    start=$(date +%s%N)
    "$@" <"$input" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}


: >"$bench/tab.ms"; : >"$bench/xml.ms"; : >"$bench/shell.ms"; : >"$bench/floor.ms"
# One warm-up round fills the page cache with the database.
wine "$shell" -batch "$db_win" <"$bench/floor.sql" >/dev/null 2>&1
for ((i = 1; i <= runs; i++)); do
    time_of /dev/null wine "$program" /stab "$tab_win" /logsfolder "$profile_win" >>"$bench/tab.ms"
    time_of "$bench/shell.sql" wine "$shell" -batch "$db_win" >>"$bench/shell.ms"
    time_of /dev/null wine "$program" /sxml "$xml_win" /logsfolder "$profile_win" >>"$bench/xml.ms"
    time_of "$bench/floor.sql" wine "$shell" -batch "$db_win" >>"$bench/floor.ms"
    echo "round $i: tab $(tail -n1 "$bench/tab.ms") ms, xml $(tail -n1 "$bench/xml.ms") ms," \
         "shell $(tail -n1 "$bench/shell.ms") ms, floor $(tail -n1 "$bench/floor.ms") ms"
done

tab=$(median <"$bench/tab.ms")
xml=$(median <"$bench/xml.ms")
sh=$(median <"$bench/shell.ms")
fl=$(median <"$bench/floor.ms")
rows_tab=$(($(iconv -f UTF-16LE -t UTF-8 "$bench/export.tab" 2>/dev/null | wc -l)))
rows_shell=$(wc -l <"$bench/shell.txt")

echo
echo "median of $runs rounds, under Wine (each time includes starting the process)"
printf '  %-28s %8s ms  %s\n' "export /stab" "$tab" "($rows_tab lines, $(stat -c %s "$bench/export.tab") bytes)"
printf '  %-28s %8s ms  %s\n' "export /sxml" "$xml" "($(stat -c %s "$bench/export.xml") bytes)"
printf '  %-28s %8s ms  %s\n' "sqlite3 shell, tab mode" "$sh" "($rows_shell lines, $(stat -c %s "$bench/shell.txt") bytes)"
printf '  %-28s %8s ms\n' "sqlite3 shell, scan (floor)" "$fl"
echo
echo "  /stab / shell: $(ratio "$tab" "$sh")   /stab / floor: $(ratio "$tab" "$fl")   (goal: at most 0.50 and 2.00)"
echo "  /sxml / shell: $(ratio "$xml" "$sh")   /sxml / floor: $(ratio "$xml" "$fl")"

echo
echo "where the export's time goes (one run, inside one process, no start-up):"
wine "$build/export_profile.exe" "$profile_win" "$(winepath -w "$bench")" 2>&1
