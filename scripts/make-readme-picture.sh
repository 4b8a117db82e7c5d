#!/usr/bin/env bash
# Renders the editor (scale 1.25, snapshot bar closed) with a few sections of the left channel
# engaged and shaped into docs/editor.png with the probe, for the README, after a second of display
# frames so that the curves have faded in. Builds the probe first when it is not built.
#   make-readme-picture.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

build=${1:-build}
probe=$build/tools/probe/solvanor_probe
if [ ! -x "$probe" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build" --target solvanor_probe -j "$(jobs)"
fi

mkdir -p docs
"$probe" --scale 1.25 --frames 60 \
    --set "HPF L bypass=0" --set "EQ1 L bypass=0" --set "EQ1 L gain=6" \
    --set "EQ3 L bypass=0" --set "EQ3 L gain=-4" --set "PUL L bypass=0" --set "PUL L lo boost=5" \
    --set "LPF L bypass=0" \
    --png docs/editor.png
echo "Wrote docs/editor.png"
