#!/usr/bin/env bash
# The side-by-side benchmark in one command: installs the peers, builds
# vantelo for the benchmark's own server (127.0.0.1:18480) into build-bench/,
# and measures on a fresh Xvfb screen with openbox.
# Extra arguments go to bench.py (--runs N, --window S, --keep-logs, ...).
#   bench/run.sh live [ARGS]   the live-TV benchmark instead (bench/live.py:
#                              live HLS at 720p and 1080p, --runs N, --window S,
#                              --player NAME for another web player)
#   bench/run.sh soak [MIN]    the long live watch, by hand (default 30 minutes
#                              per program)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=18480

"$root/scripts/setup.sh"
"$root/bench/setup.sh"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DVANTELO_SITE_HOST="127.0.0.1:$port" -DVANTELO_MOVIE_ADDRESS="http://127.0.0.1:$((port + 1))" >/dev/null
cmake --build "$root/build-bench" --target vantelo

mode=page
case ${1:-} in
  live) mode=live; shift ;;
  soak) mode=soak; shift ;;
esac
case $mode in
  page) exec "$root/scripts/with-display.sh" /usr/bin/python3 "$root/bench/bench.py" \
          --exe "$root/build-bench/vantelo" --port "$port" "$@" ;;
  live) exec "$root/scripts/with-display.sh" /usr/bin/python3 "$root/bench/live.py" \
          --exe "$root/build-bench/vantelo" --port "$port" "$@" ;;
  soak) exec "$root/scripts/with-display.sh" /usr/bin/python3 "$root/bench/live.py" \
          --exe "$root/build-bench/vantelo" --port "$port" --soak "${1:-30}" ;;
esac
