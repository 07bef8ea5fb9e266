#!/usr/bin/env bash
# Pictures of the real window on a demo profile, for people to look at (never compared by a
# test): build/screenshots/*.png. Runs on a private X server under the build's Wine prefix.
#   bash tools/screenshots.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
cd "$root"
bash tools/build.sh "$build" Chronoquaint window_probe crash_probe

shots="$build/screenshots"
app="$shots/app"
profile="$shots/profile"
rm -rf "$shots"
mkdir -p "$app" "$profile"
cp "$build/Chronoquaint.exe" "$app/"
python3 tools/make-demo-profile.py --out "$profile" >/dev/null

# The program's own language, for the texts and for the dates and times of the list.
export LC_ALL=zh_CN.UTF-8
source tools/test-session.sh
start_test_session "$build"
trap stop_test_session EXIT
probe() { wine "$build/window_probe.exe" "$@"; }
shot() {
    sleep "${2:-0.5}"
    import -window root "$shots/$1.png"
    echo "$shots/$1.png"
}
# The centre of a rectangle that the probe prints as "x y width height".
centre() { read -r x y w h <<<"$(probe rect "$@" | tr -d '\r')"; echo "$((x + w / 2)) $((y + h / 2))"; }
start() {
    wine "$app/Chronoquaint.exe" /logsfolder "$(winepath -w "$profile")" &
    program_pid=$!
    probe wait 120000 >/dev/null
}
stop() {
    probe close >/dev/null || true
    wait "$program_pid" || true
}

start
shot 01-window
read -r cx cy <<<"$(centre header 2)"
xdotool mousemove "$cx" "$cy" click 1
sleep 0.5
xdotool click 1
xdotool mousemove 900 700
shot 02-sorted-by-time-descending
probe menu o >/dev/null
shot 03-options-menu
xdotool key Escape Escape
sleep 0.3
# Tooltips and clicks need the active window, and a probe that starts takes the activation: the
# places first, then a click on an empty place of the status bar before each step.
read -r tx ty <<<"$(centre toolbar 2)"
# A row is as wide as all its columns: a point near its left end.
read -r rx ry rw rh <<<"$(probe rect row 3 | tr -d '\r')"
rx=$((rx + 60))
ry=$((ry + rh / 2))
activate() {
    xdotool mousemove 100 "$((ty + 412))" click 1
    sleep 0.3
}
activate
cx="$tx"
cy="$ty"
xdotool mousemove "$((cx - 3))" "$cy"
sleep 0.3
xdotool mousemove "$cx" "$cy"
shot 04-toolbar-tooltip 2
activate
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
xdotool click 3
shot 05-context-menu
xdotool key Escape
stop

# The list's dialogs: Find with a text found, Properties of the selected row, the column settings.
start
activate
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
xdotool key ctrl+f
sleep 0.5
xdotool type --delay 30 "thread.skype"
xdotool key Return
shot 07-find-dialog
xdotool key Escape
sleep 0.3
xdotool key alt+Return
shot 08-properties-dialog
xdotool key Escape
sleep 0.3
probe menu v >/dev/null
xdotool key n
sleep 0.5
# The third column hidden and moved up one place, not confirmed.
xdotool key Down Down alt+h alt+u
shot 09-column-settings-dialog
xdotool key Escape
stop

# A translation of a few menu texts beside the program.
{
    printf '\xff\xfe'
    printf '[menu_102]\r\n70001=&File\r\n40024=Choose the Skype &logs folder\r\n40001=&Save selected items\r\n40009=&Properties\r\n40002=E&xit\r\n' |
        iconv -f UTF-8 -t UTF-16LE
} >"$app/Chronoquaint_lng.ini"
start
probe menu f >/dev/null
shot 06-language-file-menu
probe cancel >/dev/null
stop

# The folder dialog, the system's folder browser opened from it at a typed folder, the About
# dialog; then the crash report of the tests' crash probe (the real window with a command that
# faults), ended with Escape.
rm -f "$app/Chronoquaint_lng.ini"
start
probe menu f >/dev/null
xdotool key f
shot 10-folder-dialog
# The focus starts on OK: Cancel, then the edit box.
xdotool key Tab Tab
xdotool type --delay 20 'C:\windows\system32'
xdotool key Tab space
shot 11-folder-browser 1
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.3
probe menu h >/dev/null
xdotool key a
shot 12-about-dialog
xdotool key Escape
stop

# Plain-text messages: the list with the option on, a found message with line breaks and its
# properties, and the View menu with the command checked.
# A wider window and narrower name and duration columns, so that the message column shows.
{
    printf '[General]\r\nShowPlainText=1\r\n'
    printf 'WinPos=2C 00 00 00 00 00 00 00 01 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF '
    printf '00 00 00 00 00 00 00 00 E8 03 00 00 E4 02 00 00\r\n'
    printf 'Columns=6E 00 00 00 6E 00 01 00 78 00 02 00 64 00 03 00 6E 00 04 00 3C 00 05 00 '
    printf '5E 01 06 00 96 00 07 00 2C 01 08 00\r\n'
} >"$app/Chronoquaint.cfg"
start
activate
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
xdotool key ctrl+f
sleep 0.5
xdotool type --delay 30 "line two"
xdotool key Return
sleep 0.3
xdotool key Escape
shot 14-plain-text-messages
xdotool key alt+Return
shot 15-plain-text-properties
xdotool key Escape
sleep 0.3
probe menu v >/dev/null
shot 16-plain-text-view-menu
xdotool key Escape Escape
stop
# The HTML that newer clients write, as plain text: one message of that kind added for this step
# (the demo profile's main.db holds the old client's markup only), found and shown in Properties.
html_message() {
    python3 - "$profile/main.db" "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
if sys.argv[2] == "add":
    chat, author, name, when = db.execute("SELECT chatname, author, from_dispname, timestamp FROM Messages"
                                          " WHERE chatmsg_type = 3 ORDER BY id DESC LIMIT 1").fetchone()
    db.execute("INSERT INTO Messages (id, chatname, author, from_dispname, timestamp, chatmsg_type, body_xml,"
               " type, is_permanent) VALUES (1000000, ?, ?, ?, ?, 3, ?, 61, 1)", (chat, author, name, when + 60,
               '<blockquote itemtype="http://schema.skype.com/Reply" itemid="1700000000123"><b>Jane</b>'
               '<p>Friday?</p></blockquote><p>Hi <at id="8:live:.cid.1">Sam</at>, the plan for Friday:</p>'
               '<ul><li>meet at 9&nbsp;am</li><li>bring the &quot;caf&eacute;&quot; list</li></ul><p>See '
               '<a href="https://example.org/?a=1&amp;b=2" target="_blank">this link</a> &hellip; '
               '<span style="color:red">thanks</span> <ss type="heart"/></p><style>p{color:red}</style>'))
else:
    db.execute("DELETE FROM Messages WHERE id = 1000000")
db.commit()
PY
}
html_message add
start
activate
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
xdotool key ctrl+f
sleep 0.5
xdotool type --delay 30 "the plan for Friday"
xdotool key Return
sleep 0.3
xdotool key Escape
sleep 0.3
xdotool key alt+Return
shot 16b-plain-text-html-properties
xdotool key Escape
stop
html_message remove
rm -f "$app/Chronoquaint.cfg"
# The English translation of lang/english/, as CQ_LANG=en runs it (English locale too): the View
# menu, the column settings, a row's properties, the folder dialog, the context menu and the save
# dialog's file types.
cp lang/english/Chronoquaint_lng.ini "$app/Chronoquaint_lng.ini"
LC_ALL=en_US.UTF-8 start
probe menu v >/dev/null
shot 17-english-view-menu
xdotool key n
shot 18-english-column-settings
xdotool key Escape
sleep 0.3
activate
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
xdotool key alt+Return
shot 19-english-properties
xdotool key Escape
sleep 0.3
probe menu f >/dev/null
xdotool key f
shot 20-english-folder-dialog
xdotool key Escape
sleep 0.3
activate
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
xdotool click 3
shot 21-english-context-menu
xdotool key Escape
sleep 0.3
# The save dialog with its list of file types open.
xdotool key ctrl+s
sleep 1
xdotool key alt+t alt+Down
shot 22-english-save-dialog
xdotool key Escape Escape
sleep 0.3
stop
rm -f "$app/Chronoquaint_lng.ini"
# Columns reordered three ways, each shown with the cells under their headers: in the column
# settings (the chat message moved up to the second place, the display name hidden with Alt+H,
# OK reached with Tab), by dragging a header with the mouse (the action type back before the
# chat message; during and after the drag, which must leave the bars above the list painted),
# and at the next start from the stored order. Sorted by record number, so that chat messages
# are among the first rows.
start
read -r cx cy <<<"$(centre header 0)"
xdotool mousemove "$cx" "$cy" click 1
sleep 0.3
probe menu v >/dev/null
xdotool key n
sleep 0.5
xdotool key Down Down Down Down Down Down alt+u alt+u alt+u alt+u alt+u shift+Tab Down Down Down Down alt+h
shot 23-column-settings-reordered
xdotool key Tab Tab Return
shot 24-columns-after-settings
read -r fx fy <<<"$(centre header 1)"
read -r dx dy <<<"$(centre header 6)"
xdotool mousemove "$fx" "$fy" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((fx + (dx - fx) * step / 8))" "$fy"
    sleep 0.05
done
shot 25-header-dragging
xdotool mouseup 1
xdotool mousemove 900 700
shot 26-header-dropped
stop
start
shot 27-stored-column-order-at-start
stop
rm -f "$app/Chronoquaint.cfg"

# The folder that holds the profile folders chosen as the logs folder: the list stays empty and
# the window names the profile folder found inside it.
mkdir -p "$shots/client"
cp -r "$profile" "$shots/client/demo.user"
wine "$app/Chronoquaint.exe" /logsfolder "$(winepath -w "$shots/client")" &
program_pid=$!
probe wait 120000 >/dev/null
shot 28-no-history-in-the-client-folder 1
xdotool key Return
stop
rm -f "$app/Chronoquaint.cfg"

# One conversation at a time: a row's conversation alone through the context menu, the status
# that names it, and the context menu with the command back to every row.
start
activate
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
xdotool click 3
sleep 0.5
xdotool key o
xdotool mousemove 900 700
shot 29-one-conversation
xdotool mousemove "$rx" "$ry" click 3
shot 30-one-conversation-context-menu
xdotool key Escape
stop

# Every row selected (Ctrl+A), one row taken out of it with a ctrl-click, a sort by a column
# with that selection, and a plain click that leaves one row selected.
start
activate
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
xdotool key ctrl+a
xdotool mousemove 900 700
shot 31-every-row-selected
xdotool mousemove "$rx" "$ry" keydown ctrl click 1 keyup ctrl
xdotool mousemove 900 700
shot 32-one-row-taken-out
read -r cx cy <<<"$(centre header 3)"
xdotool mousemove "$cx" "$cy" click 1
xdotool mousemove 900 700
shot 33-sorted-with-the-selection
xdotool mousemove "$rx" "$((ry + rh * 2))" click 1
xdotool mousemove 900 700
shot 34-one-row-selected-by-a-click
stop

# The search box: empty with its cue text, the syntax in its tooltip, a query typed after Ctrl+E
# (the rows it keeps and the status bar's count and query), a date that is none; then in English.
search_box_y() { read -r x y w h <<<"$(probe rect toolbar 0 | tr -d '\r')"; echo "$((y + h + 12))"; }
start
by="$(search_box_y)"
activate
xdotool mousemove 300 "$by"
sleep 0.3
xdotool mousemove 302 "$by"
shot 35-search-box-empty-with-tooltip 2
activate
xdotool key ctrl+e
xdotool type --delay 60 'from:alice OR hi -ok'
xdotool mousemove 900 700
shot 36-search-box-query
xdotool key Escape
xdotool type --delay 60 'date:2012-13'
shot 37-search-box-not-a-date
stop
cp lang/english/Chronoquaint_lng.ini "$app/Chronoquaint_lng.ini"
LC_ALL=en_US.UTF-8 start
shot 38-english-search-box-empty
activate
xdotool key ctrl+e
xdotool type --delay 60 'good -type:call'
xdotool mousemove 900 700
shot 39-english-search-box-query
stop
rm -f "$app/Chronoquaint_lng.ini"

cp "$build/tests/crash/crash_probe.exe" "$app/"
wine "$app/crash_probe.exe" /logsfolder "$(winepath -w "$profile")" &
program_pid=$!
probe wait 120000 >/dev/null
shot 13-crash-report 1
xdotool key Escape
wait "$program_pid" || echo "crash probe ended with exit code $?"
