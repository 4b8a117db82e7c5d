#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test through CTest; then builds the
# same tests with AddressSanitizer and UBSan and runs them again.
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

echo "== Release build and tests ($SECONDS s in)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSOLVANOR_TEST_SHARDS=ON
cmake --build build -j "$n"
echo "== Release tests ($SECONDS s in)"
run_tests build

echo "== AddressSanitizer + UBSan build and tests ($SECONDS s in)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSOLVANOR_SANITIZE=ON -DSOLVANOR_BENCHMARKS=OFF -DSOLVANOR_TEST_SHARDS=ON
cmake --build build-asan -j "$n"
echo "== AddressSanitizer + UBSan tests ($SECONDS s in)"
run_tests build-asan
echo "== done ($SECONDS s in)"
