#!/usr/bin/env bash
# Runs a command on a fresh Xvfb screen with the openbox window manager,
# so that windows are placed, focused and closed as on a desktop.
# Usage: with-display.sh COMMAND [ARGS...]   (exports DISPLAY to the command)
set -euo pipefail

pick_display() {
  local n
  for n in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { echo "$n"; return; }
  done
  echo "no free X display number" >&2
  exit 1
}

cleanup() {
  [[ -n ${openbox:-} ]] && kill "$openbox" 2>/dev/null || true
  [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

# Another run may claim the same free number between the check and the
# server's start, and a loaded machine may take seconds to bring it up:
# a server that exits is retried on the next free number.
started=false
for _ in 1 2 3 4 5; do
  number=$(pick_display)
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$number"
  for _ in $(seq 1 400); do
    if xdpyinfo >/dev/null 2>&1; then started=true; break; fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  $started && break
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
done
$started || { echo "Xvfb did not start" >&2; exit 1; }

openbox --sm-disable >/dev/null 2>&1 &
openbox=$!
# The window manager owns the screen once it has set its check window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

set +e
"$@"
status=$?
exit $status
