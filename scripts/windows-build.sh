#!/usr/bin/env bash
# Cross-builds Lumetra.vst3 for 64-bit Windows on Debian with MinGW-w64 and Debian's JUCE, and with --test
# runs the Windows tests under Wine.
#
# Usage: scripts/windows-build.sh [--test] [<build folder>]        (folder: build/windows)
#
#   <folder>/deps     static libpng and libjpeg-turbo for MinGW from Debian's sources (kept between runs)
#   <folder>/plugin   the cross-build; the bundle is plugin/Lumetra_artefacts/Release/VST3/Lumetra.vst3
#   <folder>/linux    with --test and no LUMETRA_LINUX_BUILD: a Linux build for the reference render
#
# With --test the reference render comes from the Linux build that LUMETRA_LINUX_BUILD names (an existing,
# configured build of this tree, such as the one `make test` leaves) or else from <folder>/linux. JOBS sets
# the parallel jobs (4).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

runTests=0
if [ "${1:-}" = "--test" ]; then
    runTests=1
    shift
fi
out="${1:-build/windows}"
jobs="${JOBS:-4}"
export JOBS="$jobs"

started=$SECONDS
step() { echo "== $1 ($((SECONDS - started)) s)"; }

if [ "$runTests" = 1 ]; then
    # The Linux reference render builds the test tree, which wants GoogleTest and the rest of the test set.
    scripts/setup.sh windows test
else
    scripts/setup.sh windows
fi

step "image libraries for MinGW"
scripts/windows-deps.sh "$out/deps"
deps="$(cd "$out/deps/prefix" && pwd)"

step "configuring the cross-build"
cmake -S . -B "$out/plugin" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    -DLUMETRA_WINDOWS_DEPS="$deps" \
    -DLUMETRA_BUILD_TESTS=OFF \
    -DLUMETRA_BUILD_BENCHMARKS=OFF \
    -DLUMETRA_WINDOWS_TESTS="$([ "$runTests" = 1 ] && echo ON || echo OFF)" > "$out/configure.log" \
    || { cat "$out/configure.log" >&2; exit 1; }

step "building Lumetra.vst3 for Windows"
cmake --build "$out/plugin" -j "$jobs" --target Lumetra_VST3
bundle="$out/plugin/Lumetra_artefacts/Release/VST3/Lumetra.vst3"
dll="$bundle/Contents/x86_64-win/Lumetra.vst3"
[ -f "$dll" ] || { echo "no module at $dll" >&2; exit 1; }
echo "Built $bundle ($(stat -c %s "$dll") bytes)"

if [ "$runTests" = 0 ]; then
    step "done"
    exit 0
fi

step "building the Windows host tests"
cmake --build "$out/plugin" -j "$jobs" --target lumetra_windows_host

step "rendering the reference on Linux"
linuxBuild="${LUMETRA_LINUX_BUILD:-}"
if [ -z "$linuxBuild" ] || [ ! -f "$linuxBuild/CMakeCache.txt" ]; then
    linuxBuild="$out/linux"
    cmake -S . -B "$linuxBuild" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BUILD_BENCHMARKS=OFF > "$out/linux-configure.log" \
        || { cat "$out/linux-configure.log" >&2; exit 1; }
fi
cmake --build "$linuxBuild" -j "$jobs" --target lumetra_reference_render
renderer="$(find "$linuxBuild" -type f -name lumetra_reference_render -perm -u+x | head -n1)"
[ -n "$renderer" ] || { echo "no lumetra_reference_render in $linuxBuild" >&2; exit 1; }
"$renderer" "$out/plugin/reference"

step "running the Windows tests under Wine"
(cd "$out/plugin" && ctest --output-on-failure -j "$jobs")

step "done"
