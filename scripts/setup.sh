#!/usr/bin/env bash
# Installs the Debian packages that a build needs, and nothing when they are all present.
# Usage: scripts/setup.sh <set>...   with sets: plugin, test, windows
# It runs `apt-get update` only when a package is missing, so a second run takes a fraction of a second.
set -euo pipefail

packagesFor() {
    case "$1" in
        # Compilers, CMake, patch (for our patch to JUCE's VST3 wrapper), JUCE (which pulls in GTK, ALSA and the
        # other headers it builds against) and Google Benchmark, since the normal build builds the benchmarks too.
        plugin)  echo "g++ cmake make pkg-config patch juce-modules-source libbenchmark-dev" ;;
        # GoogleTest and Google Benchmark; Xvfb for the tests that open a real window and XTest for their
        # pointer and key events; the font that the editor's reference pictures were drawn with; clang with
        # its sanitizer and fuzzer runtimes for the sanitizer, thread and fuzz builds; git, with which the
        # test of the wrapper's patch step patches as a Windows machine without `patch` does.
        test)    echo "$(packagesFor plugin) libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxtst-dev fonts-dejavu-core clang libclang-rt-14-dev imagemagick git" ;;
        # The MinGW-w64 cross compilers (-posix: std::mutex and std::thread), zlib for MinGW, Wine to run the
        # Windows tests, pefile to read the DLL's version resource, dpkg-dev to unpack Debian's libpng and
        # libjpeg-turbo sources, GoogleTest's sources for a MinGW build of it, Xvfb and ImageMagick for the
        # editor test and its screenshot.
        windows) echo "$(packagesFor plugin) g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev wine64 python3-pefile dpkg-dev xz-utils googletest xvfb xauth imagemagick" ;;
        *) echo "unknown package set: $1" >&2; exit 2 ;;
    esac
}

wanted=""
for set in "$@"; do wanted="$wanted $(packagesFor "$set")"; done

missing=""
for package in $(echo "$wanted" | tr ' ' '\n' | sort -u); do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing="$missing $package"
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
