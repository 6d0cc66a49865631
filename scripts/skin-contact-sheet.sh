#!/usr/bin/env bash
# Renders every stored skin (window + message box) and lays the pictures out
# as one labelled contact sheet.
#
#   scripts/skin-contact-sheet.sh [BUILD_DIR] [OUTPUT.png]
#
# Draws the real program: a copy of it runs against the demo site with a
# stand-in skin library that passes the real library the chosen skin, and
# each tile shows the main window with the update check's message box.
# BUILD_DIR must be configured for the demo site (scripts/demo.sh makes
# build-demo). Needs Xvfb, openbox and ImageMagick; runs its own X server.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-demo}
output=${2:-$root/docs/skins-contact-sheet.png}
display=${SKIN_SHEET_DISPLAY:-:62}
work=$(mktemp -d)

cleanup() {
    [[ -n ${server_pid:-} ]] && kill "$server_pid" 2>/dev/null || true
    [[ -n ${wm_pid:-} ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n ${x_pid:-} ]] && kill "$x_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# render_skin NUMBER OUT.png: draws the program's main window and the update
# check's message box with skin NUMBER.
render_skin() {
    local nn program
    nn=$(printf '%02d' "$1")
    program=$work/program-$nn
    mkdir -p "$program"
    cp "$build/vantelo" "$program/vantelo"
    cp "$work/skin_swap.so" "$program/SkinH_EL.dll"
    DISPLAY=$display VANTELO_SHEET_LIBRARY="$build/skin-engine/SkinH_EL.dll" \
        VANTELO_SHEET_SKIN="$build/skins/skin$nn.she" HOME="$work/home" \
        /usr/bin/python3 "$root/scripts/skin-sheet/render_tile.py" "$program/vantelo" "$2"
}

skin_name() {
    local palette
    palette=$(ls "$root"/skin-engine/skins/"$(printf '%02d' "$1")"-*.palette)
    sed -n 's/^name: //p' "$palette"
}

cmake --build "$build" --target vantelo vantelo_skin_blocks SkinH_EL >/dev/null
cc -shared -fPIC -O2 -o "$work/skin_swap.so" "$root/scripts/skin-sheet/skin_swap.c" -ldl
# As many skins as the build packed from the palettes.
count=$(sed -n 's/^inline constexpr int kSkinCount = \([0-9]*\);$/\1/p' "$build/skin-engine/generated/skin_count.h")
[[ -n $count ]] || { echo "no skin count in $build/skin-engine/generated/skin_count.h" >&2; exit 1; }
host=$(sed -n 's/^VANTELO_SITE_HOST:STRING=//p' "$build/CMakeCache.txt")
/usr/bin/python3 "$root/demo/serve.py" --port "${host##*:}" >/dev/null &
server_pid=$!

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
x_pid=$!
for _ in $(seq 100); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm_pid=$!
# Windows only become active once the window manager runs.
for _ in $(seq 100); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# The window manager's first client may not get focus yet; a throwaway
# rendering makes sure tile 1 shows active windows like the others.
render_skin 1 "$work/warm-up.png"

tiles=()
for n in $(seq 1 "$count"); do
    tile=$work/$(printf '%02d' "$n").png
    render_skin "$n" "$tile"
    tiles+=(-label "$n  $(skin_name "$n")" "$tile")
done

mkdir -p "$(dirname "$output")"
montage "${tiles[@]}" -font Noto-Sans-CJK-SC -pointsize 20 -geometry 412x279+8+8 \
    -tile 6x -background '#c8ccd2' -depth 8 "$output"
echo "wrote $output"
