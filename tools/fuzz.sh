#!/usr/bin/env bash
# Builds the .dbb record scanner and the data-export reader with the host's clang under libFuzzer
# and AddressSanitizer and runs each for a bounded time over its seed corpus. Any finding fails
# the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1"
seconds="${2:-60}"
mkdir -p "$out/corpus"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/tests/fuzz/DbbScannerFuzz.cpp" "$root/logs/DbbRecordScanner.cpp" \
    "$root/logs/LogItem.cpp" -o "$out/dbb-scanner-fuzz"
cp -n "$root"/tests/fuzz/seeds/* "$out/corpus/" 2>/dev/null || true
# Inputs up to 64 KB, large enough for a scan that grows with the square of its input to stand
# out; any single input that takes longer than the time limit is a finding.
"$out/dbb-scanner-fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=5 -print_final_stats=1 \
    "$out/corpus" >"$out/fuzz.log" 2>&1 || { tail -60 "$out/fuzz.log"; exit 1; }
tail -n 12 "$out/fuzz.log"
echo "fuzz: no findings in ${seconds} s"

# The export reader: RapidJSON from the host's rapidjson-dev, found in the host's own include path.
mkdir -p "$out/archive-corpus"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -fsanitize-ignorelist="$root/tests/fuzz/rapidjson-ubsan.ignore" \
    -I"$root" "$root/tests/fuzz/ExportArchiveFuzz.cpp" "$root/logs/TarMembers.cpp" \
    "$root/logs/ExportMessagesParser.cpp" "$root/logs/ExportEntries.cpp" "$root/logs/ExportContent.cpp" \
    "$root/logs/MediaIndex.cpp" "$root/logs/MediaDescription.cpp" "$root/logs/MessageObjects.cpp" \
    "$root/logs/TeamsCallLog.cpp" "$root/logs/ExportMessageKeys.cpp" \
    "$root/logs/LogItem.cpp" -o "$out/export-archive-fuzz"
cp -n "$root"/tests/fuzz/archive-seeds/* "$out/archive-corpus/" 2>/dev/null || true
"$out/export-archive-fuzz" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/archive-corpus" >"$out/archive-fuzz.log" 2>&1 ||
    { tail -60 "$out/archive-fuzz.log"; exit 1; }
tail -n 12 "$out/archive-fuzz.log"
echo "fuzz: export reader, no findings in ${seconds} s"
