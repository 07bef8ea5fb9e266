#!/usr/bin/env bash
# Reads the comma-delimited (ANSI code page 1252, the tests' locale) and tab-delimited (UTF-16LE)
# samples with Python's csv module and checks that it finds every record with every cell as the
# writer's test recorded it (sample.expected). Exits non-zero on any difference.
set -euo pipefail
folder="$1"
for f in sample.csv sample.tab sample.expected; do
    [ -s "$folder/$f" ] || { echo "no $f in $folder"; exit 1; }
done
python3 - "$folder" <<'PY'
import csv, sys
folder = sys.argv[1]

want = []
with open(f"{folder}/sample.expected", encoding="ascii") as f:
    for line in f.read().split("\n"):
        if line == "record":
            want.append([])
        elif line:
            want[-1].append("" if line == "-" else bytes.fromhex(line).decode("utf-8"))

def read(name, encoding, delimiter):
    with open(f"{folder}/{name}", encoding=encoding, newline="") as f:
        return list(csv.reader(f, delimiter=delimiter))

failed = False
comma = read("sample.csv", "cp1252", ",")
# Every tab-delimited cell is followed by a tab, so each record ends with one empty field.
tab = [r[:-1] if r and r[-1] == "" else r + ["<no closing tab>"] for r in read("sample.tab", "utf-16", "\t")]
for name, got in (("comma", comma), ("tab", tab)):
    if got != want:
        failed = True
        print(f"{name}: csv read {len(got)} records:\n  {got!r}\nexpected {len(want)}:\n  {want!r}")
    else:
        print(f"{name}: csv read {len(got)} records of {len(want[0])} fields, every cell as written")
sys.exit(1 if failed else 0)
PY
