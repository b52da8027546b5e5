#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in the prefix that LUMETRA_WINEPREFIX names, making the prefix
# (wineboot -i) on first use, and returns the program's exit code.
#
# Wine's desktop process belongs to the prefix's wineserver and keeps the display (or none) of the program
# that started it: a program with a window must not share a running wineserver with one started without a
# display (its window creation then fails). So runs in one prefix take turns, and each waits for the
# wineserver to end before it returns.
# Usage: run-in-wine.sh <program.exe> [arguments...]
set -euo pipefail

prefix="${LUMETRA_WINEPREFIX:?LUMETRA_WINEPREFIX names the Wine prefix}"
wineDir=/usr/lib/wine   # where Debian's wine64 package keeps its loader and server
wine="$(command -v wine64 || echo "$wineDir/wine64")"
wineserver="$(command -v wineserver || echo "$wineDir/wineserver")"
[ -x "$wine" ] || { echo "wine64 is not installed (scripts/setup.sh windows)" >&2; exit 1; }

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or HTML engine: Wine would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$(dirname "$prefix")"
exec 9> "$prefix.lock"
flock 9

if [ ! -f "$prefix/system.reg" ]; then
    echo "Making the Wine prefix $prefix"
    "$wine" wineboot -i > "$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }
    "$wineserver" -w
fi

status=0
"$wine" "$@" || status=$?
"$wineserver" -w
exit "$status"
