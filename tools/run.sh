#!/usr/bin/env bash
# The run command: installs what the program needs, builds it, prepares its Wine prefix and runs it.
#
#   bash tools/run.sh                      opens the window on the newest profile; without a display,
#                                          a screenshot of it goes to build/chronoquaint-window.png
#   bash tools/run.sh /stext out.txt       any arguments go to the program as they are
#
# On a machine without a Skype profile in the Wine user's application-data folder, a demo profile is
# generated there first, so the program finds it as the newest profile. Output paths may be relative
# (Wine maps the current directory) or absolute host paths (turned into Windows paths here).
# Wine runs under zh_CN.UTF-8 (the program's own language) unless LC_ALL, or LANG naming a locale
# other than C/POSIX, says otherwise.
#
#   CQ_LANG=en bash tools/run.sh ...       the same run in English: lang/english/Chronoquaint_lng.ini
#                                          goes beside the program for this run only, and Wine runs
#                                          under en_US.UTF-8 unless a locale is chosen as above
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
program="$build/Chronoquaint.exe"

bash "$root/tools/build.sh" "$build" Chronoquaint window_probe

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
bash "$root/tools/wine-prefix.sh" "$WINEPREFIX"

# CQ_LANG picks the interface language and, unless a locale is chosen, Wine's locale with it.
case "${CQ_LANG:-}" in
    "" | zh) default_locale=zh_CN.UTF-8 ;;
    en) default_locale=en_US.UTF-8 ;;
    *)
        echo "CQ_LANG=$CQ_LANG: unknown language (en for English, zh or nothing for Chinese)" >&2
        exit 2
        ;;
esac
case "${LANG:-}" in
    "" | C | C.* | POSIX) user_lang="" ;;
    *) user_lang="$LANG" ;;
esac
if [ -z "${LC_ALL:-}" ] && [ -z "$user_lang" ]; then
    export LC_ALL="$default_locale"
fi
chosen="${LC_ALL:-$user_lang}"
# Wine decodes the command line wrongly under a locale that was never generated.
if ! locale -a 2>/dev/null | grep -qix "$(echo "$chosen" | sed 's/UTF-8/utf8/I')"; then
    echo "warning: locale $chosen is not generated here (localedef -i <name> -f UTF-8 $chosen)" >&2
fi

xvfb_pid=""
cleanup() {
    if [ "${CQ_LANG:-}" = en ]; then
        rm -f "$language_file"
        if [ -f "$kept_language_file" ]; then
            mv -f "$kept_language_file" "$language_file"
        fi
    fi
    if [ -n "$xvfb_pid" ]; then
        wineserver -k </dev/null >/dev/null 2>&1 || true
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# The program reads a translation file beside itself. The English one is there only for a run that
# asks for it, so every other run shows the built-in Chinese texts; a translation file of the
# user's own that was there is kept aside meanwhile and put back afterwards.
language_file="${program%.exe}_lng.ini"
english_file="$root/lang/english/Chronoquaint_lng.ini"
kept_language_file="$language_file.kept"
# What an English run that was killed left behind.
if [ "${CQ_LANG:-}" != en ]; then
    if [ -f "$kept_language_file" ]; then
        mv -f "$kept_language_file" "$language_file"
    elif [ -f "$language_file" ] && cmp -s "$language_file" "$english_file"; then
        rm -f "$language_file"
    fi
fi
if [ "${CQ_LANG:-}" = en ]; then
    if [ -f "$language_file" ] && ! cmp -s "$language_file" "$english_file" && [ ! -f "$kept_language_file" ]; then
        mv -f "$language_file" "$kept_language_file"
    fi
    cp -f "$english_file" "$language_file"
fi

# Message boxes need a display; without one a private X server serves this run only.
if [ -z "${DISPLAY:-}" ]; then
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"
fi

appdata_win="$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')"
appdata="$(winepath -u "$appdata_win" 2>/dev/null)"
appdata="${appdata%/}"
has_profile=0
if [ -d "$appdata/Skype" ]; then
    if find "$appdata/Skype" -mindepth 2 -maxdepth 2 \( -name 'main.db' -o -name '*.dbb' \) | grep -q .; then
        has_profile=1
    fi
fi
if [ "$has_profile" -eq 0 ]; then
    demo="$appdata/Skype/${CQ_DEMO_PROFILE:-demo.user}"
    echo "No Skype profile found: generating a demo profile in $demo"
    mkdir -p "$demo"
    python3 "$root/tools/make-demo-profile.py" --out "$demo"
fi
# The demo profile also holds a data-export archive (another history, from another seed), so its
# entries show beside those of main.db; a demo profile made before archives were read gets one.
demo="$appdata/Skype/${CQ_DEMO_PROFILE:-demo.user}"
if [ -f "$demo/main.db" ] && ! compgen -G "$demo/*_export.tar" >/dev/null; then
    python3 "$root/tools/make-demo-profile.py" --out "$demo" --archive --seed 7 --messages 300 --calls 40 \
        --transfers 30
fi

# Host paths after the switches that take a file or folder become Windows paths; the program's own
# switches stay as they are, so that it can refuse one given where a file name belongs.
path_switches="/stext /stab /stabular /scomma /shtml /sverhtml /sxml /logsfolder"
other_switches="/nosaveload /savelangfile /deleteregkey /utf8 /split /plaintext /markup"
args=()
takes_path=0
for arg in "$@"; do
    lower="${arg,,}"
    is_switch=0
    case " $path_switches $other_switches " in
        *" $lower "*) is_switch=1 ;;
    esac
    if [ "$takes_path" -eq 1 ] && [ "$is_switch" -eq 0 ] && [ "${arg#/}" != "$arg" ]; then
        arg="$(winepath -w "$arg" 2>/dev/null || echo "$arg")"
    fi
    case " $path_switches " in
        *" $lower "*) takes_path=1 ;;
        *) takes_path=0 ;;
    esac
    args+=("$arg")
done

if [ "${#args[@]}" -eq 0 ] && [ -z "$xvfb_pid" ]; then
    wine "$program"
elif [ "${#args[@]}" -eq 0 ]; then
    # No display of the user's: the window opens on the private X server, is photographed once
    # its list has loaded, and is closed as a user would close it.
    shot="$build/chronoquaint-window.png"
    rm -f "$shot"
    wine "$program" &
    program_pid=$!
    probe="$build/window_probe.exe"
    if wine "$probe" wait 120000 >/dev/null; then
        import -window root "$shot"
        wine "$probe" close || true
    fi
    set +e
    wait "$program_pid"
    code=$?
    set -e
    if [ -f "$shot" ]; then
        echo "Screenshot of the window: $shot"
    else
        echo "The window did not load its list; no screenshot" >&2
    fi
    echo "Exit code: $code"
    exit "$code"
else
    wine "$program" "${args[@]}"
fi
