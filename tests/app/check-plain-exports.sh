#!/usr/bin/env bash
# Reads the "/plaintext" exports that CommandLinePlainText left in a folder with real readers:
# libxml2's xmllint and Python's XML parser, Python's csv module (comma-delimited in code page
# 1252, the tests' locale, and tab-delimited UTF-16), Python's HTML parser for both HTML layouts,
# and the plain-text layouts decoded as UTF-16. Each must hold every chat text as the client shows
# it. Exits non-zero on any difference.
set -euo pipefail
folder="$1"
for f in plain.txt plain.tab plain-tabular.txt plain.csv plain.html plain-vertical.html plain.xml; do
    [ -s "$folder/$f" ] || { echo "no $f in $folder"; exit 1; }
done
xmllint --noout "$folder/plain.xml"
canonical="$(mktemp)"
trap 'rm -f "$canonical"' EXIT
xmllint --c14n "$folder/plain.xml" >"$canonical"

python3 - "$folder" "$canonical" <<'PY'
import csv, sys
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

folder, canonical = sys.argv[1], sys.argv[2]
wanted = ["let's go & see <b>\r\nline two ;)", "plan & notes.pdf", "caf\u00e9 the place (https://example.org/?a=1&b=2)"]

def xml_cells(path):
    return [child.text or "" for item in ET.parse(path).getroot() for child in item]

def delimited_cells(name, encoding, delimiter):
    with open(f"{folder}/{name}", encoding=encoding, newline="") as f:
        return [cell for record in csv.reader(f, delimiter=delimiter) for cell in record]

class Cells(HTMLParser):
    # The text of each table cell; the writer marks a line feed with <br>.
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.cells, self.current = [], None
    def handle_starttag(self, tag, attrs):
        if tag in ("td", "th", "tr"):
            self.close()
        if tag in ("td", "th"):
            self.current = ""
        if tag == "br" and self.current is not None:
            self.current += "\n"
    def handle_endtag(self, tag):
        if tag in ("td", "th", "tr", "table"):
            self.close()
    def handle_data(self, data):
        if self.current is not None:
            self.current += data
    def close(self):
        if self.current is not None:
            self.cells.append(self.current.strip(" \r\n\u00a0"))
        self.current = None

def html_cells(name):
    parser = Cells()
    with open(f"{folder}/{name}", encoding="utf-16", newline="") as f:
        parser.feed(f.read())
    parser.close()
    return parser.cells

def text_of(name):
    with open(f"{folder}/{name}", encoding="utf-16", newline="") as f:
        return f.read()

failed = False
cells = {
    "xml (python)": xml_cells(f"{folder}/plain.xml"),
    "xml (xmllint)": xml_cells(canonical),
    "comma": delimited_cells("plain.csv", "cp1252", ","),
    "tab": delimited_cells("plain.tab", "utf-16", "\t"),
    "html": html_cells("plain.html"),
    "vertical html": html_cells("plain-vertical.html"),
}
for name, found in cells.items():
    missing = [w for w in wanted if w not in found]
    markup = [c for c in found if "raw_pre" in c or "&apos;" in c or "&amp;" in c or "URIObject" in c]
    if missing or markup:
        failed = True
        print(f"{name}: missing {missing!r}, markup left {markup!r}")
    else:
        print(f"{name}: every chat text read back as the client shows it")
for name in ("plain.txt", "plain-tabular.txt"):
    text = text_of(name)
    missing = [w for w in wanted if w not in text]
    if missing or "raw_pre" in text:
        failed = True
        print(f"{name}: missing {missing!r}")
    else:
        print(f"{name}: every chat text as the client shows it")
sys.exit(1 if failed else 0)
PY
