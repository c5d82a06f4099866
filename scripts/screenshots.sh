#!/usr/bin/env bash
# Takes the README's screenshots from the real game in a private Xvfb: the main menu, a
# level's title banner, the level with the player on its start cell, the game-over banner,
# and the level editor on a level of the campaign, as PNG files. Every picture is checked
# for what its caption promises before it is written (the menu's buttons; the level's title
# in the banner; the player's picture on the start cell and no banner; "! Game Over !"; the
# editor's palette, start cell and status line), each within a time limit of its own, so a
# slow machine gives an error and never a wrong picture.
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
. "$(dirname "$0")/real_game.sh"
require_tools Xvfb xdotool xwininfo import convert identify
real_game_workspace shots
cp -R "$build/runtime/." "$work/game/"

die() { echo "screenshots: $*" >&2; exit 1; }

start_xvfb 1024x768 || die "cannot start Xvfb"

# --- looking at the screen -----------------------------------------------------------------

shot="$work/shot.png"
take_shot() { import -window root "$shot"; }

# pixel X Y -> "r,g,b" of the last shot
pixel() {
  convert "$shot" -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { c = $2; gsub(/[()]/, "", c); print c }'
}

# The banner (the frame picture at 292, 234, 540 x 100) writes its text in pure red: the
# width of the box round its red pixels (0 for none). Quick, so a wait takes several shots.
banner_text_width() {
  convert "$shot" -crop 540x100+292+234 +repage -fill black +opaque "#FF0000" -format "%@" info: 2>/dev/null |
    cut -dx -f1
}

# The width of TEXT in the banner's font (Arial, 30 points at 96 dpi), as the shot shows it.
banner_font=$(fc-match -f '%{file}' Arial)
text_width() { convert -font "$banner_font" -pointsize 30 -density 96 "label:$1" -trim -format %w info:; }

shows_banner() {  # shows_banner WIDTH: the banner's letters are WIDTH pixels wide, give or take 4
  local measured
  measured=$(banner_text_width)
  [ "$measured" -gt 0 ] && [ $((measured - $1)) -le 4 ] && [ $(($1 - measured)) -le 4 ]
}

shows_no_banner() { [ "$(banner_text_width)" -eq 0 ]; }

# The share (in percent) of the picture's unkeyed pixels that the shot shows at X, Y.
sprite_match() {  # sprite_match X Y PICTURE
  local size
  size=$(identify -format '%wx%h' "$3")
  paste <(convert "$shot" -crop "$size+$1+$2" +repage -depth 8 txt:- | awk 'NR > 1 { print $3 }') \
        <(convert "$3" -depth 8 txt:- | awk 'NR > 1 { print $3 }') |
    awk '$2 != "#FF00FF" { n++; if ($1 == $2) m++ } END { print n ? int(100 * m / n) : 0 }'
}

shows_player_on_start() {  # Tromml from the front or facing either way, on the start cell (96, 224)
  local picture
  for picture in stromml rtromml ltromml; do
    [ "$(sprite_match 96 224 "$work/game/data/$picture.bmp")" -ge 90 ] && return 0
  done
  return 1
}

shows_level() { shows_no_banner && shows_player_on_start; }

# The editor: a palette button's fill, the start cell framed green, the status line's grey.
shows_editor() {
  [ "$(pixel 80 34)" = "46,74,38" ] && [ "$(pixel 96 240)" = "0,200,0" ] && [ "$(pixel 1020 760)" = "32,32,32" ]
}

shows_menu() {  # the four buttons in the default style's fill colour
  local y
  for y in 205 240 275 310; do [ "$(pixel 405 "$y")" = "46,74,38" ] || return 1; done
}

# wait_until SECONDS CHECK...: shoots until CHECK holds for the shot; false after SECONDS.
# $between_shots, when set, runs between two shots.
wait_until() {
  local seconds=$1 start=$SECONDS
  shift
  while [ $((SECONDS - start)) -lt "$seconds" ]; do
    take_shot
    "$@" && return 0
    ${between_shots:-true}
    sleep 0.2
  done
  return 1
}

# write_shot NAME: the last shot as NAME.png, in 256 colours to keep the file small
write_shot() { convert "$shot" +dither -colors 256 "PNG8:$out/$1.png"; }

# not_shown NAME WHAT SECONDS: the failure, with the last shot kept for a look
not_shown() {
  cp "$shot" "$work.$1.png"
  die "$1.png: the game did not show $2 within $3 s (its last shot: $work.$1.png)"
}

# keep NAME SECONDS CHECK...: the first shot for which CHECK holds, written as NAME.png
keep() {
  local name=$1 seconds=$2
  shift 2
  wait_until "$seconds" "$@" || not_shown "$name" "'$*'" "$seconds"
  write_shot "$name"
  echo "$name.png: $*"
}

# --- the pictures --------------------------------------------------------------------------

level_title=$(awk -F' = ' '/^\[1\]/ { first = 1 } first && /^desc/ { split($2, t, "\\\\n"); print t[1]; exit }' \
  "$work/game/data/levels/levellist.txt")
[ -n "$level_title" ] || die "no title for the first level in data/levels/levellist.txt"

(cd "$work/game" && SDL_AUDIODRIVER=dummy exec "$binary") >"$work/game.log" 2>&1 &
game_pid=$!
wait_until 15 shows_menu || die "the menu did not show within 15 s"
# No window manager gives the game the keyboard: focus it by hand.
focus_window "Tromml 1.0"
point_at 600 250  # the pointer rests beside the buttons
keep menu 5 shows_menu

title_width=$(text_width "$level_title")
banner=no
for _ in 1 2 3; do  # a click the game missed is given again
  click_new_game
  if wait_until 2 shows_banner "$title_width"; then banner=yes; break; fi
done
[ "$banner" = yes ] || not_shown banner "the title \"$level_title\" in the banner" 6
write_shot banner  # the level's title during the start pause
echo "banner.png: shows_banner $title_width"
keep level 6 shows_level  # then the player on the start cell

# Walking up runs into the ground along the top; W is tapped until no life is left.
between_shots="press w" keep gameover 40 shows_banner "$(text_width "! Game Over !")"

press Escape  # back to the main menu
sleep 0.5
press Escape  # and out
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done

# The editor on the campaign's eighth level, the pointer resting on a cell.
(cd "$work/game" && SDL_AUDIODRIVER=dummy exec "$binary" --edit 08_schlucht.lvl) >"$work/editor.log" 2>&1 &
game_pid=$!
wait_until 15 shows_editor || not_shown editor "the editor" 15
focus_window "Tromml 1.0"
point_at 500 420
keep editor 5 shows_editor
press Escape
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
echo "screenshots in $out: menu.png banner.png level.png gameover.png editor.png"

# The web page on a phone standing upright (page-phone.png), when the page is built (make
# web) and its check's driver installed (make test-web): the page's check takes it, after a
# tap on "F1 NEW GAME" and swipes that walked Tromml to the first coin; and the phone check
# takes the menu on phones and tablets, upright and lying.
web_dir=$(dirname "$build")/web
modules_dir=$(dirname "$build")/web-test
if [ -f "$web_dir/index.html" ] && [ -d "$modules_dir/node_modules" ]; then
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 -m http.server --bind 127.0.0.1 --directory "$web_dir" "$port" >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
    sleep 0.1
  done
  shot_status=0
  TROMML_PHONE_SHOT="$out/page-phone.png" node "$(dirname "$0")/../tests/web/page_test.js" \
    "http://127.0.0.1:$port/index.html" "$(realpath "$modules_dir")" "$work" "$web_dir" || shot_status=1
  # The menu on phones of 320 and 390 pixels and a tablet, upright and lying (page-*.png).
  TROMML_SHOTS_DIR="$work/page-shots" node "$(dirname "$0")/../tests/web/phone_test.js" \
    "http://127.0.0.1:$port/index.html" "$(realpath "$modules_dir")" "$work" || shot_status=1
  kill "$server_pid"
  [ "$shot_status" -eq 0 ] || die "the page on a phone was not shown as promised"
  for shot_file in "$work"/page-shots/page-*.png; do
    convert "$shot_file" +dither -colors 256 "PNG8:$out/$(basename "$shot_file")"
  done
  echo "and page-phone.png, $(cd "$work/page-shots" && echo page-*.png)"
else
  echo "screenshots: no page-phone.png without the web page and its check's driver (make test-web)"
fi
