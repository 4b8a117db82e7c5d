#!/usr/bin/env bash
# Renders the editor as a new plug-in instance shows it (scale 1.25, snapshot bar closed) into
# docs/editor.png with the probe, for the README. Builds the probe first when it is not built.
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
"$probe" --scale 1.25 --png docs/editor.png
echo "Wrote docs/editor.png"
