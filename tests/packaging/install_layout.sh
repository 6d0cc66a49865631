#!/usr/bin/env bash
# Installs a build tree into a scratch DESTDIR under /usr and checks what a
# desktop needs to find there: program, skin library, menu entry, icons,
# AppStream data.
# Usage: install_layout.sh BUILD_DIR APP_ID VERSION SKIN_LIBRARY
set -euo pipefail
build=$1 id=$2 version=$3 skin_library=$4

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
root=$dest/usr
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[[ -x $root/bin/vantelo ]] || fail "bin/vantelo missing or not executable"

# Users cannot write to bin, so the program must find its library there.
library=$root/bin/SkinH_EL.dll
if [[ -f $library ]]; then
  cmp -s "$library" "$skin_library" || fail "bin/SkinH_EL.dll differs from the built library"
  (( 8#$(stat -c %a "$library") & 8#004 )) || fail "bin/SkinH_EL.dll is not readable by every user"
else
  fail "bin/SkinH_EL.dll missing"
fi

desktop=$root/share/applications/$id.desktop
if [[ -f $desktop ]]; then
  desktop-file-validate "$desktop" || fail "installed desktop entry does not validate"
  exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [[ -x $root/bin/$exec_command ]] || fail "Exec=$exec_command is not an installed program"
  [[ $(sed -n 's/^Icon=//p' "$desktop") == "$id" ]] || fail "Icon= is not $id"
else
  fail "share/applications/$id.desktop missing (is cmake/Packaging.cmake included?)"
fi

for size in 16 32 48 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [[ -f $icon ]]; then
    actual=$(identify -format '%m %wx%h' "$icon")
    [[ $actual == "PNG ${size}x${size}" ]] || fail "$icon is $actual, not PNG ${size}x${size}"
  else
    fail "hicolor ${size}x${size} icon missing"
  fi
done

metainfo=$root/share/metainfo/$id.metainfo.xml
if [[ -f $metainfo ]]; then
  grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "AppStream data has no release entry for version $version"
  # Checks the component against the installed desktop entry as well.
  appstreamcli validate-tree --no-net "$dest" || fail "appstreamcli validate-tree"
else
  fail "share/metainfo/$id.metainfo.xml missing"
fi

if ((failures)); then
  echo "installed tree:"; (cd "$dest" && find . -type f | sort)
  exit 1
fi
echo "install layout OK"
