# Shared by run.sh and test.sh.

# install_packages <list file>...: installs the listed Debian packages that are missing.
install_packages() {
    local wanted missing=()
    wanted=$(cat "$@" | sed -e 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -q
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

jobs() { nproc 2>/dev/null || echo 2; }

# start_test_displays <count> <folder>: starts <count> X servers (Xvfb, 1920x1080, 24 bits) and
# writes the number of each to <folder>/display-1, display-2, ... once it takes connections.
# Xvfb picks free numbers itself (-displayfd), so runs side by side never collide.
# stop_test_displays ends them.
TEST_DISPLAY_PIDS=()
start_test_displays() {
    local count=$1 dir=$2 i
    for i in $(seq "$count"); do
        Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$dir/display-$i" 2>"$dir/xvfb-$i.log" &
        TEST_DISPLAY_PIDS+=($!)
    done
    for i in $(seq "$count"); do
        # The number is written, with a newline, when the server is ready.
        until [ "$(wc -l <"$dir/display-$i")" -ge 1 ]; do
            if ! kill -0 "${TEST_DISPLAY_PIDS[$((i - 1))]}" 2>/dev/null; then
                cat "$dir/xvfb-$i.log" >&2
                return 1
            fi
            sleep 0.01
        done
    done
}

stop_test_displays() {
    local pid
    for pid in "${TEST_DISPLAY_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    TEST_DISPLAY_PIDS=()
}

# with_window_manager <command> [args...]: runs the command on $DISPLAY under openbox, started for it
# (its own session, no session manager) and ended after it, so the next test on the server finds
# none. A server serves one test at a time, so one window manager at most runs on it.
with_window_manager() {
    local log wm status=0 tries=0
    log=$(mktemp)
    openbox --sm-disable >"$log" 2>&1 &
    wm=$!
    # Managing once it names itself on the root window.
    until wmctrl -m >/dev/null 2>&1; do
        if ! kill -0 "$wm" 2>/dev/null || [ "$tries" -ge 3000 ]; then
            cat "$log" >&2
            kill "$wm" 2>/dev/null || true
            rm -f "$log"
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.01
    done
    "$@" || status=$?
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    rm -f "$log"
    return "$status"
}

# write_display_spec <count> <folder>: a CTest resource spec file, <folder>/displays.json, that
# offers the started servers as resource "xdisplay", one test at a time each.
write_display_spec() {
    local count=$1 dir=$2 i sep=""
    {
        printf '{"version": {"major": 1, "minor": 0}, "local": [{"xdisplay": ['
        for i in $(seq "$count"); do
            printf '%s{"id": "%s", "slots": 1}' "$sep" "$(cat "$dir/display-$i")"
            sep=", "
        done
        printf ']}]}\n'
    } >"$dir/displays.json"
}
