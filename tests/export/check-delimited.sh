#!/usr/bin/env bash
# Reads delimited exports with Python's csv module and checks that it finds every record with
# every cell as written. In the folder:
#   sample.expected       per record a line "record", then one line per cell: its text as UTF-8 in
#                         hex, "-" for an empty one; without it the tab-delimited file is the
#                         reference (UTF-16, it loses nothing)
#   sample.tab            tab-delimited (UTF-16LE with its mark)
#   sample-utf8.csv       comma-delimited in UTF-8, which must start with EF BB BF
#   sample.csv            comma-delimited in the ANSI code page named by sample.acp (default 1252)
#   sample-ansi.expected  the cells of sample.csv as that code page's bytes, in the same form; without
#                         it every cell must read back as the reference wherever the code page holds it
# Exits non-zero on any difference.
set -euo pipefail
folder="$1"
[ -s "$folder/sample.expected" ] || [ -s "$folder/sample.tab" ] || { echo "no reference in $folder"; exit 1; }
python3 - "$folder" <<'PY'
import csv, os, sys
folder = sys.argv[1]
path = lambda name: os.path.join(folder, name)

def read_expected(name):
    want = []
    with open(path(name), encoding="ascii") as f:
        for line in f.read().split("\n"):
            if line == "record":
                want.append([])
            elif line:
                want[-1].append("" if line == "-" else bytes.fromhex(line))
    return want

def read(name, encoding, delimiter):
    with open(path(name), encoding=encoding, newline="") as f:
        return list(csv.reader(f, delimiter=delimiter))

failed = False
def compare(name, got, want):
    global failed
    if got != want:
        failed = True
        print(f"{name}: csv read {len(got)} records:\n  {got!r}\nexpected {len(want)}:\n  {want!r}")
    else:
        print(f"{name}: csv read {len(got)} records of {len(want[0]) if want else 0} fields, every cell as written")

reference = None
if os.path.exists(path("sample.expected")):
    reference = [[c.decode("utf-8") if c else "" for c in r] for r in read_expected("sample.expected")]
if os.path.exists(path("sample.tab")):
    # Every tab-delimited cell is followed by a tab, so each record ends with one empty field.
    tab = [r[:-1] if r and r[-1] == "" else r + ["<no closing tab>"] for r in read("sample.tab", "utf-16", "\t")]
    if reference is None:
        reference = tab
    else:
        compare("tab", tab, reference)
if not reference:
    print("the reference holds no records")
    sys.exit(1)

if os.path.exists(path("sample-utf8.csv")):
    with open(path("sample-utf8.csv"), "rb") as f:
        if f.read(3) != b"\xef\xbb\xbf":
            failed = True
            print("comma, UTF-8: no mark EF BB BF")
    compare("comma, UTF-8", read("sample-utf8.csv", "utf-8-sig", ","), reference)

if os.path.exists(path("sample.csv")):
    acp = "1252"
    if os.path.exists(path("sample.acp")):
        acp = open(path("sample.acp"), encoding="ascii").read().strip()
    codec = f"cp{acp}"
    got = read("sample.csv", codec, ",")
    if os.path.exists(path("sample-ansi.expected")):
        compare(f"comma, code page {acp}", [[c.encode(codec) if c else "" for c in r] for r in got],
                read_expected("sample-ansi.expected"))
    else:
        def held(text):
            try:
                text.encode(codec)
                return True
            except UnicodeEncodeError:
                return False
        # Where the code page cannot hold a cell, only its place is checked.
        want = [[c if held(c) else None for c in r] for r in reference]
        got = [[c if i < len(w) and w[i] is not None else None for i, c in enumerate(r)] for r, w in zip(got, want)] + got[len(want):]
        compare(f"comma, code page {acp}", got, want)
sys.exit(1 if failed else 0)
PY
