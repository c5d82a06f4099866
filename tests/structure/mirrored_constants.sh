#!/bin/sh
# The page's scripts read what they share with the game from game_constants.js, which the
# build writes from the game's sources (cmake/web_game_constants.cmake). What the page's
# static files hold as text cannot be read from there: the picture's size and the keys of
# the on-screen buttons in web/index.html, the version in its title, its heading and
# web/manifest.webmanifest. This checks each against the game's own (platform/platform.h,
# platform/types.h, the project's version in CMakeLists.txt); a value not found in the form
# written here is reported too, so that it is looked at.
#
# Usage: mirrored_constants.sh SOURCE_DIR   (exit 0 when all agree; else one line for each
# disagreement and exit 1)
set -u
root=${1:?usage: mirrored_constants.sh SOURCE_DIR}
page=$root/web/index.html
disagreements=0
differs() {
  echo "$1"
  disagreements=$((disagreements + 1))
}

width=$(sed -nE 's/^inline constexpr int kScreenWidth = ([0-9]+);$/\1/p' "$root/src/platform/platform.h")
height=$(sed -nE 's/^inline constexpr int kScreenHeight = ([0-9]+);$/\1/p' "$root/src/platform/platform.h")
canvas=$(sed -nE 's/.*<canvas id="canvas" width="([0-9]+)" height="([0-9]+)".*/\1x\2/p' "$page")
if [ -z "$width" ] || [ -z "$height" ]; then differs "the frame's size is not found in platform/platform.h"; fi
[ "$canvas" = "${width}x$height" ] || differs "web/index.html's canvas is \"$canvas\", the frame ${width}x$height"

# Every scan code a button of the page presses (data-key="29 44" is two) is a key of the game's.
keys=$(sed -n '/^namespace key {$/,/^}  \/\/ namespace key$/s/^inline constexpr int [A-Za-z0-9]* = \([0-9]*\);$/\1/p' \
  "$root/src/platform/types.h")
[ -n "$keys" ] || differs "no scan codes are found in platform/types.h"
for code in $(sed -nE 's/.*data-key="([0-9 ]+)".*/\1/p' "$page" | tr ' ' '\n'); do
  printf '%s\n' "$keys" | grep -qx "$code" || differs "web/index.html presses key $code, which platform/types.h does not name"
done
buttons=$(grep -c 'data-key=' "$page")
coded=$(grep -cE 'data-key="[0-9]+( [0-9]+)*"' "$page")
[ "$buttons" = "$coded" ] || differs "web/index.html has $((buttons - coded)) key button(s) not written as scan codes"

version=$(sed -nE 's/^project\(tromml VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || differs "the project's version is not found in CMakeLists.txt"
for shown in \
  "web/index.html's title:$(sed -nE 's|^<title>Tromml (.*)</title>$|\1|p' "$page")" \
  "web/index.html's heading:$(sed -nE 's|^<h1 class="for-screen-readers">Tromml (.*)</h1>$|\1|p' "$page")" \
  "web/manifest.webmanifest's name:$(sed -nE 's/^  "name": "Tromml (.*)",$/\1/p' "$root/web/manifest.webmanifest")"; do
  [ "${shown#*:}" = "$version" ] || differs "${shown%%:*} shows version \"${shown#*:}\", the project's is $version"
done

if [ "$disagreements" -ne 0 ]; then exit 1; fi
echo "the page's picture, keys and version are the game's"
