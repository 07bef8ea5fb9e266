#!/usr/bin/env bash
# The copy speed of "/media": an archive whose one conversation has CQ_BENCH_OBJECTS objects of
# CQ_BENCH_OBJECT_KB KiB and CQ_BENCH_LARGE videos of CQ_BENCH_LARGE_MB MiB (defaults 400 x 512 KiB
# and 4 x 128 MiB, about 712 MiB; cached in build/bench/media-profile) is exported under Wine with
# "/shtml <folder> /split" and with "/split /media", in alternating runs; the difference is the
# copying of the objects. The same bytes are then copied plainly: by the host's cp, by Wine's
# own copy command (CopyFile) of a file that holds them, by dd through a 1 MiB buffer as the
# program copies (cp may copy inside the kernel), and as the same files by cp -r; the speeds and
# their ratios are printed.
# Never fails on time. CQ_BENCH_RUNS sets the rounds (default 3).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
runs="${CQ_BENCH_RUNS:-3}"
objects="${CQ_BENCH_OBJECTS:-400}"
object_kb="${CQ_BENCH_OBJECT_KB:-512}"
large="${CQ_BENCH_LARGE:-4}"
large_mb="${CQ_BENCH_LARGE_MB:-128}"
cd "$root"

bash tools/build.sh "$build" Chronoquaint

bench="$build/bench"
profile="$bench/media-profile-$objects-$object_kb-$large-$large_mb"
tar="$profile/8_bench_export.tar"
if [ ! -f "$tar" ]; then
    echo "Writing the benchmark archive $tar"
    mkdir -p "$profile"
    python3 tools/make-media-archive.py "$tar" "$objects" $((object_kb * 1024)) "$large" $((large_mb * 1048576))
fi
media_bytes=$((objects * object_kb * 1024 + large * large_mb * 1048576))

source tools/test-session.sh
source tools/bench-timing.sh
trap 'rm -rf "$bench/media-out" "$bench/media-copy" "$bench/media-files"; stop_test_session' EXIT
start_test_session "$build"
export LC_ALL="${CQ_BENCH_LOCALE:-en_US.UTF-8}"
program="$build/Chronoquaint.exe"

speed() { awk -v b="$1" -v ms="$2" 'BEGIN { printf "%.0f", (ms > 0) ? b / 1048576 / (ms / 1000) : 0 }'; }

profile_win="$(winepath -w "$profile")"
out_win="$(winepath -w "$bench/media-out")"
# The plain copy's source: a file of exactly the objects' bytes, made once from the archive.
plain="$profile/objects.bin"
if [ ! -f "$plain" ]; then
    head -c "$media_bytes" /dev/urandom >"$plain"
fi
plain_win="$(winepath -w "$plain")"
copy_win="$(winepath -w "$bench/media-copy")"
# Every file read once, so each run reads from the page cache alike.
cat "$tar" "$plain" >/dev/null

: >"$bench/pages.ms"; : >"$bench/media.ms"; : >"$bench/cp.ms"; : >"$bench/winecopy.ms"; : >"$bench/cpfiles.ms"; : >"$bench/dd.ms"
for ((i = 1; i <= runs; i++)); do
    rm -rf "$bench/media-out"
    ms_of wine "$program" /shtml "$out_win" /split /logsfolder "$profile_win" >>"$bench/pages.ms"
    rm -rf "$bench/media-out"; sync
    ms_of wine "$program" /shtml "$out_win" /split /media /logsfolder "$profile_win" >>"$bench/media.ms"
    copied=$(find "$bench/media-out" -path '*_files/*' -type f -printf '%s\n' | awk '{s+=$1} END {print s+0}')
    # The same objects as files of their own, copied by the host: the cost of each file included.
    rm -rf "$bench/media-files"; sync
    ms_of cp -r "$(find "$bench/media-out" -maxdepth 1 -type d -name '*_files' | head -n1)" "$bench/media-files" \
        >>"$bench/cpfiles.ms"
    rm -rf "$bench/media-files"
    rm -rf "$bench/media-copy"; sync
    ms_of cp "$plain" "$bench/media-copy" >>"$bench/cp.ms"
    rm -rf "$bench/media-copy"; sync
    # Through a buffer of the process, as the program copies (cp may copy inside the kernel).
    ms_of dd if="$plain" of="$bench/media-copy" bs=1M >>"$bench/dd.ms"
    rm -rf "$bench/media-copy"; sync
    ms_of wine cmd /c copy /b "$plain_win" "$copy_win" >>"$bench/winecopy.ms"
    echo "round $i: /split $(tail -n1 "$bench/pages.ms") ms, /split /media $(tail -n1 "$bench/media.ms") ms" \
         "($copied bytes of objects), cp $(tail -n1 "$bench/cp.ms") ms, wine copy $(tail -n1 "$bench/winecopy.ms") ms"
done
pages=$(median <"$bench/pages.ms")
media=$(median <"$bench/media.ms")
cp_ms=$(median <"$bench/cp.ms")
wine_ms=$(median <"$bench/winecopy.ms")
files_ms=$(median <"$bench/cpfiles.ms")
dd_ms=$(median <"$bench/dd.ms")
copy_ms=$((media - pages))
echo
echo "median of $runs rounds, $media_bytes bytes of objects ($objects + $large), under Wine"
printf '  %-34s %8s ms\n' "/shtml /split (pages only)" "$pages"
printf '  %-34s %8s ms\n' "/shtml /split /media" "$media"
printf '  %-34s %8s ms  %6s MiB/s\n' "copying the objects (difference)" "$copy_ms" "$(speed "$media_bytes" "$copy_ms")"
printf '  %-34s %8s ms  %6s MiB/s\n' "plain copy, host cp" "$cp_ms" "$(speed "$media_bytes" "$cp_ms")"
printf '  %-34s %8s ms  %6s MiB/s\n' "plain copy, host dd bs=1M" "$dd_ms" "$(speed "$media_bytes" "$dd_ms")"
printf '  %-34s %8s ms  %6s MiB/s\n' "plain copy, wine cmd copy" "$wine_ms" "$(speed "$media_bytes" "$wine_ms")"
printf '  %-34s %8s ms  %6s MiB/s\n' "the same files, host cp -r" "$files_ms" "$(speed "$media_bytes" "$files_ms")"
echo "  /media speed / cp speed:        $(ratio "$cp_ms" "$copy_ms")   (goal: at least 0.50)"
echo "  /media speed / dd speed:        $(ratio "$dd_ms" "$copy_ms")"
echo "  /media speed / wine copy speed: $(ratio "$wine_ms" "$copy_ms")   (the wine copy's time includes starting it)"
echo "  /media speed / cp -r speed:     $(ratio "$files_ms" "$copy_ms")"
