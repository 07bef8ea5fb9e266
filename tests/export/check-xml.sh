#!/usr/bin/env bash
# Reads an XML export with libxml2's xmllint and with Python's XML parser and checks that both
# see the root, every item and every text that the writer's test recorded beside it
# (<file>.expected). Exits non-zero when either parser rejects the file or reads other texts.
set -euo pipefail
xml="$1"
expected="$xml.expected"
[ -s "$xml" ] || { echo "no XML export at $xml"; exit 1; }
[ -s "$expected" ] || { echo "no expectations at $expected"; exit 1; }

xmllint --noout "$xml"
canonical="$(mktemp)"
trap 'rm -f "$canonical"' EXIT
# xmllint's canonical form (UTF-8) is what libxml2 read; it is compared like the file itself.
xmllint --c14n "$xml" >"$canonical"

python3 - "$xml" "$canonical" "$expected" <<'PY'
import sys
import xml.etree.ElementTree as ET

def read_expected(path):
    root, items = None, []
    with open(path, encoding="ascii") as f:
        for line in f.read().split("\n"):
            if not line:
                continue
            parts = line.split(" ")
            text = lambda h: "" if h == "-" else bytes.fromhex(h).decode("utf-8")
            if parts[0] == "root":
                root = text(parts[1])
            elif parts[0] == "item":
                items.append([])
            else:
                items[-1].append((text(parts[0]), text(parts[1])))
    return root, items

def read_xml(path, parser_name):
    tree = ET.parse(path)
    root = tree.getroot()
    items = []
    for item in root:
        if item.tag != "item":
            sys.exit(f"{parser_name}: unexpected element {item.tag!r} under the root")
        items.append([(child.tag, child.text or "") for child in item])
    return root.tag, items

want = read_expected(sys.argv[3])
for path, name in ((sys.argv[1], "python"), (sys.argv[2], "xmllint")):
    got = read_xml(path, name)
    if got != want:
        print(f"{name} read:\n  {got!r}\nexpected:\n  {want!r}")
        sys.exit(1)
print(f"both parsers read the root {want[0]!r}, {len(want[1])} items and every text")
PY
