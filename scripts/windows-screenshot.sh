#!/usr/bin/env bash
# Pictures the plug-in's editor as the Windows host opens it under Wine: a virtual X screen, the host's
# editor test keeping its window open until the screen has been grabbed.
#
# Usage: scripts/windows-screenshot.sh [<build folder>] [<picture>]   (build/windows, docs/windows-editor.png)
# The build folder must hold a test build (scripts/windows-build.sh --test).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(cd "${1:-$root/build/windows}" && pwd)"
picture="${2:-$root/docs/windows-editor.png}"
screen="${LUMETRA_SCREEN:-980x600}"   # the editor's first size: the window fills the screen

host="$(find "$out/plugin/tests-windows" -type f -name lumetra_windows_host.exe | head -n1)"
dll="$out/plugin/Lumetra_artefacts/Release/VST3/Lumetra.vst3/Contents/x86_64-win/Lumetra.vst3"
[ -n "$host" ] && [ -f "$dll" ] || { echo "build the Windows tests first: scripts/windows-build.sh --test" >&2; exit 1; }

handshake="$out/screenshot"
rm -rf "$handshake"
mkdir -p "$handshake" "$(dirname "$picture")"

winePath() { echo "Z:$(echo "$1" | tr '/' '\\')"; }

export LUMETRA_WINEPREFIX="$out/plugin/wineprefix"
export LUMETRA_SCREENSHOT_HANDSHAKE="$(winePath "$handshake")"
export HOST="$host" DLL="$(winePath "$dll")" HANDSHAKE="$handshake" PICTURE="$picture"
export WINE_RUNNER="$root/tests/windows/run-in-wine.sh"

xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
    set -euo pipefail
    "$WINE_RUNNER" "$HOST" "--vst3=$DLL" "--gtest_filter=WindowsEditor.*" > "$HANDSHAKE/host.log" 2>&1 &
    hostPid=$!
    for _ in $(seq 1 600); do
        [ -f "$HANDSHAKE/editor-shown" ] && break
        kill -0 "$hostPid" 2> /dev/null || break
        sleep 0.1
    done
    if [ ! -f "$HANDSHAKE/editor-shown" ]; then
        cat "$HANDSHAKE/host.log" >&2
        echo "the editor did not come up" >&2
        exit 1
    fi
    sleep 1   # a few more repaints of the meter
    import -window root "$PICTURE"
    touch "$HANDSHAKE/screenshot-taken"
    wait "$hostPid" || { cat "$HANDSHAKE/host.log" >&2; exit 1; }
'
echo "Wrote $picture"
