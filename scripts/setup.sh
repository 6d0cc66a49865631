#!/usr/bin/env bash
# Installs everything Vantelo needs to build, run and test on Debian 12.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git ccache
  libgtkmm-3.0-dev libwebkit2gtk-4.1-dev libcurl4-openssl-dev libjpeg62-turbo-dev
  libfontconfig-dev libattr1-dev libxss-dev  # libxss: the X screen saver kept off during playback
  googletest libgtest-dev
  clang libclang-rt-14-dev  # the fuzz targets: libFuzzer and its sanitizers
  # run
  fonts-noto-cjk fonts-dejavu-core xdg-utils ca-certificates
  bubblewrap xdg-dbus-proxy  # the web engine's sandbox
  # live video with sound: H.264/AAC decoders (avdec_*), the parsers and
  # demuxers media source playback needs, and sound to PulseAudio/PipeWire
  # with ALSA as the fallback
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-libav gstreamer1.0-pulseaudio gstreamer1.0-alsa gstreamer1.0-gl
  # run without a desktop, and the tests
  xvfb openbox xdotool x11-utils imagemagick attr util-linux
  python3 python3-pytest python3-pil xclip python3-pyatspi python3-xlib
  ffmpeg                                   # the demo's and the tests' live streams
  pulseaudio pulseaudio-utils              # a null sink that the tests listen on
  python3-dbus python3-gi                  # a stand-in screensaver service on a test bus
  # packaging and its checks
  file dpkg-dev desktop-file-utils appstream libgtk-3-bin dbus-daemon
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
