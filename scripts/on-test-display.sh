#!/usr/bin/env bash
# Runs one display test on an X server that no other test uses at the same time: windows of tests on
# one server take each other's keyboard focus and share its pointer.
#   on-test-display.sh [--window-manager] <command> [args...]
# Under `ctest --resource-spec-file` (scripts/test.sh starts the servers and writes the file), CTest
# hands the test one of the servers it lists as resource "xdisplay" (id: the display number).
# Otherwise the test gets an Xvfb of its own, which ends with it. Listing a GoogleTest program's
# tests needs no display.
# With --window-manager the test runs under Debian's openbox, started on its server before it and
# ended after it, so that frames, maximising and the window manager's own resizes are the real ones.
set -euo pipefail

wm=0
if [ "${1:-}" = --window-manager ]; then
    wm=1
    shift
fi

for arg in "$@"; do
    [ "$arg" = --gtest_list_tests ] && exec "$@"
done

. "$(dirname "$0")/lib.sh"

run() {
    if [ "$wm" = 1 ]; then
        with_window_manager "$@"
    else
        "$@"
    fi
}

if [ -n "${CTEST_RESOURCE_GROUP_0_XDISPLAY:-}" ]; then
    id=${CTEST_RESOURCE_GROUP_0_XDISPLAY#id:}
    export DISPLAY=":${id%%,*}"
    status=0
    run "$@" || status=$?
    exit "$status"
fi

dir=$(mktemp -d)
trap 'stop_test_displays; rm -rf "$dir"' EXIT
start_test_displays 1 "$dir"
export DISPLAY=":$(cat "$dir/display-1")"
status=0
run "$@" || status=$?
exit "$status"
