#!/usr/bin/env bash
# Copies the built Lumetra.vst3 bundle to ~/.vst3, where Linux VST3 hosts look for plug-ins.
set -euo pipefail
buildDir="${1:?usage: install-vst3.sh <build folder>}"
bundle="$buildDir/Lumetra_artefacts/Release/VST3/Lumetra.vst3"
[ -d "$bundle" ] || { echo "no bundle at $bundle" >&2; exit 1; }
target="${HOME}/.vst3"
mkdir -p "$target"
rm -rf "$target/Lumetra.vst3"
cp -R "$bundle" "$target/"
echo "Installed $target/Lumetra.vst3"
