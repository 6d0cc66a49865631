#!/usr/bin/env bash
# Sets up, builds and starts Vantelo on the bundled demo publisher site.
# With a desktop it opens the window; without one it runs on Xvfb and saves
# a screenshot to out/demo.png. VANTELO_DEMO_PLAYER=NAME opens the live page
# with that web player (video.js, shaka-player, dash.js, flv.js, xgplayer, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site_port=${VANTELO_DEMO_PORT:-8765}
movie_port=$((site_port + 1))

"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-demo" -G Ninja -DBUILD_TESTING=OFF \
  -DVANTELO_SITE_HOST="127.0.0.1:$site_port" \
  -DVANTELO_MOVIE_ADDRESS="http://127.0.0.1:$movie_port/" >/dev/null
cmake --build "$root/build-demo" --target vantelo

python3=/usr/bin/python3
"$python3" "$root/demo/serve.py" --port "$site_port" ${VANTELO_DEMO_PLAYER:+--player "$VANTELO_DEMO_PLAYER"} >/dev/null &
site=$!
"$python3" "$root/demo/serve.py" --port "$movie_port" --root "$root/demo/site-movies" >/dev/null &
movies=$!
trap 'kill $site $movies 2>/dev/null || true' EXIT

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
  "$root/build-demo/vantelo"
else
  mkdir -p "$root/out"
  "$root/scripts/with-display.sh" "$python3" "$root/scripts/demo_screenshot.py" \
    "$root/build-demo/vantelo" "$root/out/demo.png" "http://127.0.0.1:$site_port"
fi
