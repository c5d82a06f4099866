#!/usr/bin/env bash
# Takes the README's screenshots from the real game in a private Xvfb: the main menu, a
# level, the level's title banner and the game-over banner, as PNG files.
#
#   scripts/screenshots.sh OUT_DIR [BUILD_DIR]     (BUILD_DIR defaults to build/release)
#
# Needs a built game (make build) and xvfb, xdotool and imagemagick (scripts/install-deps.sh).
set -eu

out=${1:?usage: scripts/screenshots.sh OUT_DIR [BUILD_DIR]}
build=${2:-build/release}
binary=$(realpath "$build/tromml")
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d "${TMPDIR:-/tmp}/tromml-shots-XXXXXX")
cp -R "$build/runtime/." "$work/"

xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 90 140); do
  { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    DISPLAY=":$n" xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
  done
  if DISPLAY=":$n" xwininfo -root >/dev/null 2>&1; then export DISPLAY=":$n"; break; fi
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "cannot start Xvfb"; exit 1; }

press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }

(cd "$work" && SDL_AUDIODRIVER=dummy exec "$binary") >/dev/null 2>&1 &
game_pid=$!
sleep 2
xdotool mousemove_relative -- -2000 -2000
sleep 0.2
xdotool mousemove_relative -- 600 250  # the pointer rests beside the buttons
sleep 0.5
import -window root "$out/menu.png"

xdotool mousemove_relative -- -150 -35  # onto "F1 NEW GAME"
sleep 0.3
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
sleep 1
import -window root "$out/banner.png"   # the level's title during the start pause
sleep 2
press d
sleep 1.2
import -window root "$out/level.png"

# Walking up runs into the ground along the top: four times and the game is over.
for _ in 1 2 3 4; do
  sleep 2.8
  press w
  sleep 1.5
done
sleep 1
import -window root "$out/gameover.png"
press Escape
sleep 0.5
press Escape
echo "screenshots in $out: menu.png banner.png level.png gameover.png"
