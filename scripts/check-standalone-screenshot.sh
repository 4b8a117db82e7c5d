#!/usr/bin/env bash
# Opens the standalone app on the current display (run it under xvfb-run), takes a screenshot of its
# window and checks that the editor in it looks as the probe renders it.
#   check-standalone-screenshot.sh <standalone app> <probe> <output folder>
# The screenshot and the app's output stay in the output folder. Exit status 0 when the editor was
# found in the window within 30 s.
set -euo pipefail
app=$1
probe=$2
out=$3
mkdir -p "$out"

# The pointer out of the way (the window opens in the middle of the screen): hovering shows the
# chart's handles, its cursor readout and the resize triangle, which the probe's picture has not.
xdotool mousemove 0 0

# A home of its own: no settings or state left by another run.
home=$(mktemp -d)
HOME=$home "$app" >"$out/standalone.log" 2>&1 &
pid=$!
cleanup() {
    kill -9 "$pid" 2>/dev/null || true   # the app does not quit on SIGTERM
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

shot=$out/standalone-window.png
deadline=$((SECONDS + 30))
while :; do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Solvanor": \(/ { print $1; exit }')
    if [ -n "$window" ] && import -window "$window" "$shot" 2>/dev/null; then
        if "$probe" --compare "$shot" >"$out/compare.txt"; then
            cat "$out/compare.txt"
            exit 0
        fi
    fi
    if [ $SECONDS -ge $deadline ]; then
        echo "the standalone window never showed the editor as the probe draws it:"
        cat "$out/compare.txt" 2>/dev/null || echo "(no window named Solvanor)"
        exit 1
    fi
    sleep 0.5
done
