#!/bin/sh
# Runs a command on a private Xvfb server of its own, never on the display that DISPLAY names: the window
# tests move the pointer, press keys and take the keyboard, which on a person's desktop (or on an X server
# shared with other tests) would reach other windows, and theirs. One such command runs at a time on this
# machine, whatever runs the tests: the lock keeps parallel runs from racing for the same server number and
# from each other's windows. Listing the tests needs no display and takes no lock.
case " $* " in
    *" --gtest_list_tests"*) exec env -u DISPLAY "$@" ;;
esac
exec flock "${TMPDIR:-/tmp}/lumetra-xvfb.lock" xvfb-run -a -s "-screen 0 1920x1200x24" "$@"
