#!/bin/sh
# Runs a command with an X display: the one already set, or a private Xvfb server for the command's
# duration. The lock keeps parallel test runs from racing for the same server number.
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec flock "${TMPDIR:-/tmp}/lumetra-xvfb.lock" xvfb-run -a -s "-screen 0 1920x1200x24" "$@"
