#!/bin/sh
# Runs a test program on a private X server (Xvfb, 1920 x 1080) with the
# openbox window manager, then stops both. Exits 77 (skipped) with the reason
# when they cannot start.
set -u

skip() {
  echo "SKIPPED: $*"
  exit 77
}

command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (package xvfb)"
command -v openbox >/dev/null 2>&1 || skip "openbox is not installed (package openbox)"
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed (package xdotool)"

# How many tenths of a second to wait for the X server, then for the window
# manager: on a machine busy with a parallel test run either can take many
# seconds to start, and a test skipped for that would hide what it checks.
tries=600

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: the server picks a free display and writes its number, so
# parallel tests never collide. Two servers starting at once can still reach
# for the same display, and the one that loses it exits: it is started again,
# a few times, before the test is skipped.
i=0
starts=0
while [ ! -s "$work/display" ]; do
  if [ -z "$xvfb_pid" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    starts=$((starts + 1))
    if [ "$starts" -gt 5 ]; then
      cat "$work/xvfb.log" >&2
      skip "the X server did not start"
    fi
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
  fi
  i=$((i + 1))
  if [ "$i" -gt "$tries" ]; then
    cat "$work/xvfb.log" >&2
    skip "the X server did not start"
  fi
  sleep 0.1
done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is ready once it answers for the active window.
i=0
until xdotool getactivewindow >/dev/null 2>&1 || xdotool get_desktop >/dev/null 2>&1; do
  i=$((i + 1))
  if [ "$i" -gt "$tries" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
    cat "$work/openbox.log" >&2
    skip "the openbox window manager did not start"
  fi
  sleep 0.1
done

QT_QPA_PLATFORM=xcb "$@"
rc=$?
exit "$rc"
