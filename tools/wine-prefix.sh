#!/usr/bin/env bash
# Creates and configures the build's own Wine prefix (idempotent): no crash dialog (a crash prints
# a backtrace and exits at once), Chinese fonts under any locale, caption-button font, a virtual
# desktop so that windows get frames.
set -euo pipefail
prefix="$1"
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The stamp names the version of these settings: a prefix made with older ones is set up again.
stamp="$prefix/.chronoquaint-configured-2"
[ -f "$stamp" ] && exit 0

mkdir -p "$prefix"
wineboot -i </dev/null >/dev/null 2>&1
wineserver -w

reg="$(mktemp --suffix=.reg)"
trap 'rm -f "$reg"' EXIT
# regedit reads UTF-16LE with a byte-order mark, which keeps the Chinese value names intact.
{
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CLASSES_ROOT\.html]
@="htmlfile"

[HKEY_CLASSES_ROOT\.htm]
@="htmlfile"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"SimSun"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"新宋体"="WenQuanYi Micro Hei"
REG
} >"$reg"
wine regedit /S "$(winepath -w "$reg")" </dev/null >/dev/null 2>&1
wineserver -w

fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
marlett="$(find /usr/share/fonts /usr/share/wine -name 'marlett.ttf' 2>/dev/null | head -n 1 || true)"
[ -n "$marlett" ] && cp "$marlett" "$fonts/"
touch "$stamp"
