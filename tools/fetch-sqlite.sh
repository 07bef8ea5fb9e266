#!/usr/bin/env bash
# Generates the SQLite amalgamation from Debian's sqlite3 source package into DEST
# (outside the tracked tree). Does nothing when DEST already holds it.
set -euo pipefail
dest="$1"
if [ -f "$dest/sqlite3.c" ] && [ -f "$dest/sqlite3.h" ] && [ -f "$dest/shell.c" ]; then
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! apt-get source -q sqlite3 >source.log 2>&1; then
    # The package lists may be older than the deb-src entry.
    apt-get update -q >/dev/null 2>&1 || true
    apt-get source -q sqlite3 >source.log 2>&1 || { cat source.log >&2; exit 1; }
fi
src="$(find . -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)"
[ -n "$src" ] || { echo "no sqlite3 source tree" >&2; exit 1; }
cd "$src"
./configure --disable-tcl >configure.log 2>&1 || { tail -20 configure.log >&2; exit 1; }
make sqlite3.c shell.c >make.log 2>&1 || { tail -20 make.log >&2; exit 1; }
mkdir -p "$dest"
cp sqlite3.c sqlite3.h sqlite3ext.h shell.c "$dest/"
