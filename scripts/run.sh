#!/usr/bin/env bash
# Installs what is needed, builds the plug-ins (Release), installs them for the user's hosts and
# opens the standalone app when a display is there.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

install_packages scripts/packages.txt

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DSOLVANOR_TESTS=OFF -DSOLVANOR_BENCHMARKS=OFF
cmake --build build-release --target Solvanor_VST3 Solvanor_LV2 Solvanor_Standalone -j "$(jobs)"

artefacts=build-release/Solvanor_artefacts/Release
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Solvanor.vst3" "$HOME/.lv2/Solvanor.lv2"
cp -r "$artefacts/VST3/Solvanor.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/Solvanor.lv2" "$HOME/.lv2/"
echo "Installed the VST3 plug-in to $HOME/.vst3/Solvanor.vst3"
echo "Installed the LV2 plug-in to $HOME/.lv2/Solvanor.lv2"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$artefacts/Standalone/Solvanor"
else
    echo "No display: not opening the standalone app ($artefacts/Standalone/Solvanor)."
fi
