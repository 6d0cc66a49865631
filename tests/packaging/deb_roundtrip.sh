#!/usr/bin/env bash
# The Debian package on this machine, end to end: build it with CPack, install
# it with apt-get, start it from its menu entry as an ordinary user on a
# virtual screen, close it, remove the package and look for leftovers.
#
# Usage: VANTELO_SYSTEM_TESTS=1 deb_roundtrip.sh BUILD_DIR
# BUILD_DIR is a configured and built tree whose VANTELO_SITE_HOST is
# 127.0.0.1:PORT; the live page is served there from demo/site. Installs
# system-wide and adds a user, so it runs only when asked to and as root;
# otherwise it exits 77 (skipped).
set -euo pipefail

if [[ ${VANTELO_SYSTEM_TESTS:-} != 1 ]]; then
  echo "skipped: installs system-wide; set VANTELO_SYSTEM_TESTS=1 to run"
  exit 77
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: needs root for apt-get"
  exit 77
fi

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
id=io.vantelo.Vantelo
user=vantelo-tester

fail() { echo "FAIL: $*" >&2; exit 1; }
installed() { [[ $(dpkg-query -W -f='${db:Status-Status}' vantelo 2>/dev/null) == installed ]]; }

host=$(sed -n 's/^VANTELO_SITE_HOST:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $host =~ ^127\.0\.0\.1:([0-9]+)$ ]] || fail "VANTELO_SITE_HOST is '$host'; this test serves the site on 127.0.0.1:PORT"
port=${BASH_REMATCH[1]}
installed && fail "vantelo is installed already; remove it first, this test removes what it installs"

work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  installed && apt-get remove -y -qq vantelo >/dev/null 2>&1 || true
  id "$user" >/dev/null 2>&1 && { userdel -r "$user" 2>/dev/null || true; }
  [[ -n ${runtime_dir:-} ]] && rm -rf "$runtime_dir"
  rm -rf "$work"
}
trap cleanup EXIT

echo "== building the package"
rm -f "$build"/vantelo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/vantelo_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single vantelo_*.deb"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Named by hand, and found by dpkg-shlibdeps from the two ELF files.
for package in xdg-utils fonts-noto-cjk libgtk-3-0 libgtkmm-3.0-1v5 libwebkit2gtk-4.1-0 libcurl4 libjpeg62-turbo; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package"
done
[[ $(dpkg-deb -f "$deb" Section) == video ]] || fail "Section is not video"

echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
installed || fail "apt-get did not install vantelo"
dpkg -L vantelo >"$work/files"
expected=(/usr/bin/vantelo /usr/bin/SkinH_EL.dll /usr/share/applications/$id.desktop
          /usr/share/metainfo/$id.metainfo.xml)
for size in 16 32 48 128 256; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/files" || fail "package does not list $path"
  [[ -f $path ]] || fail "$path not installed"
done

echo "== starting it from its desktop entry as $user"
useradd --create-home --shell /bin/bash "$user"
uid=$(id -u "$user")
# What a desktop login provides: a private runtime directory and a session bus.
runtime_dir=/run/user/$uid
install -d -m 700 -o "$user" -g "$user" "$runtime_dir"
cp -r "$source_dir/demo/site" "$work/site"
cp "$here/launch_from_entry.py" "$work/"
install -d -m 755 -o "$user" -g "$user" "$work/out"
status=0
"$source_dir/scripts/with-display.sh" bash -c '
  exec setpriv --reuid="$1" --regid="$1" --init-groups \
    env -i HOME="/home/$1" USER="$1" LOGNAME="$1" SHELL=/bin/bash PATH=/usr/bin:/bin \
      DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$2" LANG=C.UTF-8 \
    dbus-run-session -- /usr/bin/python3 "$3/launch_from_entry.py" \
      --app-id "$4" --site-root "$3/site" --port "$5" --out "$3/out"
' run "$user" "$runtime_dir" "$work" "$id" "$port" || status=$?
((status == 0)) || fail "the run from the desktop entry failed (see the result above)"

# The shipped library was found where the program looks first: nothing was
# written or changed in the package's files.
dpkg --verify vantelo || fail "installed files changed during the run"
echo "files the run left in the user's home:"
(cd "/home/$user" && find . -type f ! -name '.bash*' ! -name '.profile' | sort | sed 's/^/  /')

echo "== removing"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vantelo >/dev/null
installed && fail "vantelo still installed"
left=()
while read -r path; do
  [[ -f $path || -L $path ]] && left+=("$path")
done <"$work/files"
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
stray=$(find /usr -xdev \( -iname '*vantelo*' -o -name 'SkinH_EL.dll' \) -print 2>/dev/null)
[[ -z $stray ]] || fail "left after removal: $stray"
echo "deb round trip OK"
