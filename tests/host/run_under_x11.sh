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
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the X server and the window manager on it; false when either exits
# before it is ready. -displayfd: the server picks a free display and writes
# its number. Two servers starting or stopping at once can still reach for
# the same display (the one stopping removes the socket the one starting
# made), and then the server or the window manager exits: the pair is
# started again, a few times, before the test is skipped.
start_x() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  ready_while_running "$xvfb_pid" "the X server did not start" test -s "$work/display" || return 1
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY

  HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  ready_while_running "$wm_pid" "the openbox window manager did not start" window_manager_answers
}

# The window manager is ready once it answers for the active window.
window_manager_answers() {
  xdotool getactivewindow >/dev/null 2>&1 || xdotool get_desktop >/dev/null 2>&1
}

# Waits, a tenth of a second at a time, until the command after the first two
# arguments succeeds; false, with `failure` set to the second, when process
# $1 exits first or `tries` have passed.
ready_while_running() {
  pid=$1
  why=$2
  shift 2
  i=0
  until "$@"; do
    i=$((i + 1))
    if [ "$i" -gt "$tries" ] || ! kill -0 "$pid" 2>/dev/null; then
      failure="$why"
      return 1
    fi
    sleep 0.1
  done
}

# Stops both and waits for them.
stop_x() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  wm_pid=""
  xvfb_pid=""
}

failure=""
starts=0
until start_x; do
  starts=$((starts + 1))
  stop_x
  if [ "$starts" -ge 5 ]; then
    cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null
    skip "$failure"
  fi
  sleep 0.2
done

QT_QPA_PLATFORM=xcb "$@"
rc=$?
exit "$rc"
