#!/usr/bin/env bash
# Runs one display test on an X server that no other test uses at the same time: windows of tests on
# one server take each other's keyboard focus and share its pointer.
#   on-test-display.sh <command> [args...]
# Under `ctest --resource-spec-file` (scripts/test.sh starts the servers and writes the file), CTest
# hands the test one of the servers it lists as resource "xdisplay" (id: the display number).
# Otherwise the test gets an Xvfb of its own, which ends with it. Listing a GoogleTest program's
# tests needs no display.
set -euo pipefail

for arg in "$@"; do
    [ "$arg" = --gtest_list_tests ] && exec "$@"
done

if [ -n "${CTEST_RESOURCE_GROUP_0_XDISPLAY:-}" ]; then
    id=${CTEST_RESOURCE_GROUP_0_XDISPLAY#id:}
    DISPLAY=":${id%%,*}" exec "$@"
fi

. "$(dirname "$0")/lib.sh"
dir=$(mktemp -d)
trap 'stop_test_displays; rm -rf "$dir"' EXIT
start_test_displays 1 "$dir"
status=0
DISPLAY=":$(cat "$dir/display-1")" "$@" || status=$?
exit "$status"
