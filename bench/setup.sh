#!/usr/bin/env bash
# Installs the peers the benchmark measures against (surf, chromium), the
# encoder that makes its test clip (ffmpeg) and the GStreamer plugins the web
# engine needs to play H.264, on top of what scripts/setup.sh installs.
set -euo pipefail

packages=(
  surf chromium ffmpeg
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  binutils procps
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
