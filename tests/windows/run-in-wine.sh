#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in the prefix that LUMETRA_WINEPREFIX names, making the prefix
# (wineboot -i) on first use. Several tests may start at once: one of them makes it, the others wait.
# Usage: run-in-wine.sh <program.exe> [arguments...]
set -euo pipefail

prefix="${LUMETRA_WINEPREFIX:?LUMETRA_WINEPREFIX names the Wine prefix}"
wine="$(command -v wine64 || true)"
[ -n "$wine" ] || wine=/usr/lib/wine/wine64   # Debian's wine64 package keeps its loader there
[ -x "$wine" ] || { echo "wine64 is not installed (scripts/setup.sh windows)" >&2; exit 1; }

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or HTML engine: Wine would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        echo "Making the Wine prefix $prefix"
        "$wine" wineboot -i > "$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }
    fi
) 9> "$prefix.lock"

exec "$wine" "$@"
