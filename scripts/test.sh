#!/usr/bin/env bash
# Sets up, builds and runs every test, on a virtual screen with openbox.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTELO_TEST_BUILD:-$root/build-test}

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja \
  -DVANTELO_SITE_HOST=127.0.0.1:18080 \
  -DVANTELO_MOVIE_ADDRESS=http://127.0.0.1:18081 >/dev/null
cmake --build "$build"
cd "$build"
"$root/scripts/with-display.sh" ctest --output-on-failure "$@"
