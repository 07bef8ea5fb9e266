#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine.
# Idempotent: packages already present are skipped by apt, the deb-src entry is added only once.
set -euo pipefail

packages=(g++-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386 xvfb xauth cmake ninja-build
          googletest tcl fonts-wqy-microhei fonts-wine libxml2-utils clang libclang-rt-14-dev
          locales imagemagick dpkg-dev python3 xdotool rapidjson-dev)

need_root() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

has_src=0
if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    has_src=1
fi
if [ "$has_src" -eq 0 ]; then
    # Same archive as the machine's own deb entries, so that apt-get source gets Debian's patched sqlite3.
    need_root sh -c 'cat > /etc/apt/sources.list.d/chronoquaint-src.sources' <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
SRC
    updated=0
else
    updated=1
fi

if [ "${#missing[@]}" -gt 0 ] || [ "$updated" -eq 0 ] || ! dpkg --print-foreign-architectures | grep -q i386; then
    need_root dpkg --add-architecture i386
    need_root apt-get update -q
    if [ "${#missing[@]}" -gt 0 ]; then
        need_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
fi

# Only C.UTF-8 exists on a new machine; the tests and the run command pin these locales.
for loc in en_US zh_CN; do
    if ! locale -a 2>/dev/null | grep -qi "^${loc}.utf-\?8$"; then
        need_root localedef -i "$loc" -f UTF-8 "$loc.UTF-8"
    fi
done
