#!/usr/bin/env bash
# The side-by-side benchmark in one command: installs the peers, builds
# vantelo for the benchmark's own server (127.0.0.1:18480) into build-bench/,
# and measures on a fresh Xvfb screen with openbox.
# Extra arguments go to bench.py (--runs N, --window S, --keep-logs, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=18480

"$root/scripts/setup.sh"
"$root/bench/setup.sh"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DVANTELO_SITE_HOST="127.0.0.1:$port" -DVANTELO_MOVIE_ADDRESS="http://127.0.0.1:$((port + 1))" >/dev/null
cmake --build "$root/build-bench" --target vantelo

exec "$root/scripts/with-display.sh" /usr/bin/python3 "$root/bench/bench.py" \
  --exe "$root/build-bench/vantelo" --port "$port" "$@"
