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

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$n"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir build --output-on-failure -j "$n"

echo "== AddressSanitizer + UBSan build and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSOLVANOR_SANITIZE=ON -DSOLVANOR_BENCHMARKS=OFF
cmake --build build-asan -j "$n"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir build-asan --output-on-failure -j "$n"
