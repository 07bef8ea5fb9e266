# Sourced by the test and benchmark scripts: a private X server (a free display picked by Xvfb
# itself) and a persistent wineserver for the build's prefix, so each test starts in a fraction
# of a second and no Wine service holds ctest's output pipe.
start_test_session() {
    local build="$1"
    export WINEPREFIX="$build/wineprefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    bash "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh" "$WINEPREFIX"

    local fifo
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    CQ_XVFB_PID=$!
    local display
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"

    wineserver -p </dev/null >/dev/null 2>&1
    # Let the prefix settle once; modal-dialog tests are slow and flaky otherwise.
    wine wineboot </dev/null >/dev/null 2>&1 || true
    # Wine's desktop process inherits the standard handles of the program that first asks for the
    # desktop and lives while any program uses it: a test that started it held ctest's output
    # pipe for most of a run. The holder starts it with no pipe and keeps it up until the
    # wineserver ends. Built with the tests; a build without it runs without.
    if [ -f "$build/desktop_holder.exe" ]; then
        local ready
        ready="$(mktemp -u)"
        wine "$build/desktop_holder.exe" "$(winepath -w "$ready" 2>/dev/null)" </dev/null >/dev/null 2>&1 &
        local tries=0
        while [ "$tries" -lt 100 ] && [ ! -e "$ready" ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        rm -f "$ready"
    fi
}

stop_test_session() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    if [ -n "${CQ_XVFB_PID:-}" ]; then
        kill "$CQ_XVFB_PID" 2>/dev/null || true
        wait "$CQ_XVFB_PID" 2>/dev/null || true
    fi
}
