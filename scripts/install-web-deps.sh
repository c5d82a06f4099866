#!/bin/sh
# Installs what the browser build and its test need, on top of install-deps.sh:
# Debian's emscripten; brotli for the page's compressed copies and fonttools for its fonts
# cut to the game's characters; the three engines the page test drives (chromium, Firefox
# ESR, and WebKitGTK's WebDriver with its MiniBrowser, which runs in a private X server that
# an openbox window manager sizes); npm for the test's drivers; and a deb-src entry for
# Debian's archive so that web-deps.sh can fetch the source packages of the libraries the
# desktop build links against.
# Idempotent: does nothing when everything is there.
set -eu

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

sources_file=/etc/apt/sources.list.d/tromml-deb-src.sources
need_update=""
if [ ! -f "$sources_file" ]; then
  echo "Adding Debian source entries: $sources_file"
  $SUDO tee "$sources_file" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

packages="emscripten chromium firefox-esr webkit2gtk-driver openbox xvfb dpkg-dev brotli fonttools"
missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# A Node.js from elsewhere may bring its own npm; Debian's npm only when none is there.
command -v npm >/dev/null 2>&1 || missing="$missing npm"

if [ -n "$need_update" ] || [ -n "$missing" ]; then
  $SUDO apt-get update -o DPkg::Lock::Timeout=300 || true
fi
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -o DPkg::Lock::Timeout=300 --no-install-recommends $missing
fi
