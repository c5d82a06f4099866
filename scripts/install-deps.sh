#!/bin/sh
# Installs the Debian packages that building, playing and testing the game need.
# Idempotent: asks apt only for what is missing, and does nothing when all is there.
# xfonts-base gives X servers the core fonts that SDL's message box draws with; the
# real-window tests run one server with them and one without. In the suite clang-format
# checks the sources' layout, universal-ctags measures their functions' lengths, and
# ShellCheck reads every script.
set -eu

packages="
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format universal-ctags shellcheck
  dpkg-dev file lintian appstream
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libasound2-dev
  libfontconfig-dev fontconfig fonts-liberation fonts-dejavu-core
  libpng-dev libjpeg-dev libtiff-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils xfonts-base
"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -o DPkg::Lock::Timeout=300 || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -o DPkg::Lock::Timeout=300 --no-install-recommends $missing
