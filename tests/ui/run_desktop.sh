#!/bin/sh
# Runs a test program as the window meets a desktop: on a real X server (Xvfb, through xvfb-run) and
# a private session bus (dbus-run-session). Skipped (77) when either is not installed.
command -v xvfb-run >/dev/null 2>&1 || { echo "skipped: xvfb-run (package xvfb) is not installed"; exit 77; }
command -v xauth >/dev/null 2>&1 || { echo "skipped: xauth (package xauth) is not installed"; exit 77; }
command -v dbus-run-session >/dev/null 2>&1 || { echo "skipped: dbus-run-session (package dbus-bin) is not installed"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" dbus-run-session -- "$@"
