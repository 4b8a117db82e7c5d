#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test through CTest; builds the
# same tests with AddressSanitizer and UBSan beside them and runs them again.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

install_packages scripts/packages.txt scripts/packages-test.txt

root=$(pwd)
n=$(jobs)

export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One X server per job for the display tests, which then run side by side (see on-test-display.sh).
displays=$(mktemp -d)
trap 'stop_test_displays; rm -rf "$displays"' EXIT
start_test_displays "$n" "$displays"
write_display_spec "$n" "$displays"
run_tests() {
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
        ctest --test-dir "$1" --output-on-failure -j "$n" --resource-spec-file "$displays/displays.json"
}

echo "== Release build ($SECONDS s in)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSOLVANOR_TEST_SHARDS=ON
cmake --build build -j "$n"

# The sanitizer build runs beside the Release tests, at a lower priority: the display tests spend part
# of their time waiting (for windows, timers, the simulated units), and the build takes that time.
echo "== Release tests, and the AddressSanitizer + UBSan build beside them ($SECONDS s in)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSOLVANOR_SANITIZE=ON -DSOLVANOR_BENCHMARKS=OFF -DSOLVANOR_TEST_SHARDS=ON
asan_log="$displays/build-asan.log"
# (in a process group of its own, so that a failure of the tests ends the whole build)
setsid nice -n 10 cmake --build build-asan -j "$n" >"$asan_log" 2>&1 &
asan_build=$!
release_status=0
run_tests build || release_status=$?
if [ "$release_status" -ne 0 ]; then
    kill -- "-$asan_build" 2>/dev/null || true
    wait "$asan_build" 2>/dev/null || true
    exit "$release_status"
fi
echo "== the Release tests passed; the AddressSanitizer + UBSan build goes on ($SECONDS s in)"
asan_status=0
wait "$asan_build" || asan_status=$?
cat "$asan_log"
[ "$asan_status" -eq 0 ] || exit "$asan_status"

echo "== AddressSanitizer + UBSan tests ($SECONDS s in)"
run_tests build-asan
echo "== done ($SECONDS s in)"
