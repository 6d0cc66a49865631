#!/usr/bin/env bash
# Runs a command on a fresh Xvfb screen with the openbox window manager,
# so that windows are placed, focused and closed as on a desktop.
# Where no desktop session runs (CI, a shell over ssh), it also gives what a
# session gives every program: a private runtime folder and a locale.
# Usage: with-display.sh COMMAND [ARGS...]   (exports DISPLAY and, where they
# were unset, XDG_RUNTIME_DIR and LANG to the command)
set -euo pipefail

scratch=$(mktemp -d)
cleanup() {
  [[ -n ${openbox:-} ]] && kill "$openbox" 2>/dev/null || true
  [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# The server picks a free display number itself and writes it once it takes
# connections: choosing one here and starting the server on it raced with
# other runs on the same machine, and the loser could end up talking to the
# winner's screen.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 600); do
  [[ -s $scratch/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
number=$(tr -dc '0-9' <"$scratch/display" 2>/dev/null || true)
[[ -n $number ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

openbox --sm-disable >/dev/null 2>&1 &
openbox=$!
# The window manager owns the screen once it has set its check window.
for _ in $(seq 1 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

# The web engine publishes a playing page over MPRIS only with a runtime
# folder; a session's is private to its user (0700).
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  mkdir -m 700 "$scratch/runtime"
  export XDG_RUNTIME_DIR=$scratch/runtime
fi

# A session has a locale too. The program's texts are Chinese: without a
# UTF-8 one GLib writes them to stderr as question marks and xdotool cannot
# type them.
if [[ -z ${LC_ALL:-}${LC_CTYPE:-}${LANG:-} ]]; then
  export LANG=C.UTF-8
fi

set +e
"$@"
status=$?
exit $status
