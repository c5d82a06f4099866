#!/usr/bin/env bash
# The level editor in a real X server: the real program in a copy of a runtime folder whose
# level list is gone, so the level made here is the only one. It is drawn by clicks (two
# coins and a row of ground), given a title typed in its field, saved, and then played from
# the main menu: the player walks into the first coin, which goes, and the coin count in
# the heads-up display changes while the other coin stays.
#
#   editor_e2e.sh TROMML_BINARY RUNTIME_DIR
#
# Run by ctest (tests/CMakeLists.txt). Every wait has its own limit and fails on its own;
# the trap stops the game and the X server by their process ids.
set -u

binary=${1:?usage: editor_e2e.sh TROMML_BINARY RUNTIME_DIR}
runtime=${2:?usage: editor_e2e.sh TROMML_BINARY RUNTIME_DIR}

binary=$(realpath "$binary")
runtime=$(realpath "$runtime")
. "$(dirname "$0")/../../scripts/real_game.sh"
require_tools Xvfb xdotool import convert xwininfo
real_game_workspace editor-e2e

. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../support/real_window.sh"

# lit_pixels SHOT X Y W H -> the pixels of the area that are not black
lit_pixels() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk 'NR > 1 { c = $2; gsub(/[()]/, "", c); if (c != "0,0,0") n++ } END { print n + 0 }'
}

# area_sum SHOT X Y W H -> a checksum of the area's pixels
area_sum() { convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

open_game() {  # open_game ARGS...: the game in the copied folder, its window with the keyboard and drawn
  start_game "$work/game" "$@"
  if wait_for "the window \"Tromml 1.0\"" 20 window_shown "Tromml 1.0"; then
    focus_window "Tromml 1.0"
    wait_for "the window \"Tromml 1.0\" to have the keyboard" 5 focus_on "Tromml 1.0" &&
      wait_for "the game's first picture" 5 picture_shown && return 0
  fi
  sed 's/^/     game: /' "$work/game.log"
  return 1
}

click_at() {
  point_at "$1" "$2"
  click
}

press_then_rest() {  # a key, then a rest before the next input, as a hand makes one
  press "$1"
  sleep 0.2
}

slow_click_at() {  # a click held for several frames, as a hand makes one
  point_at "$1" "$2"
  xdotool mousedown 1
  sleep 0.4
  xdotool mouseup 1
  sleep 0.4
}

# The cells of the level (32 pixels): the player starts at column 3, row 7.
coin_x=$((6 * 32))
coin_y=$((7 * 32))
other_x=$((20 * 32))
other_y=$((15 * 32))

start_xvfb 1024x768 || { echo "cannot start Xvfb"; exit 1; }
echo "Xvfb on $DISPLAY (pid $xvfb_pid)"

cp -R "$runtime" "$work/game"
rm -f "$work/game/data/levels/levellist.txt"

# --- drawing the level ---------------------------------------------------------------------
open_game --edit mine.lvl || exit 1
press_then_rest 2  # the coin
click_at $((coin_x + 16)) $((coin_y + 16))
click_at $((other_x + 16)) $((other_y + 16))
press_then_rest 1  # the ground
for column in 8 9 10; do click_at $((column * 32 + 16)) $((12 * 32 + 16)); done
shot drawn
coin_drawn=$(lit_pixels drawn $((coin_x + 2)) $((coin_y + 2)) 28 28)
ground_drawn=$(lit_pixels drawn $((9 * 32 + 2)) $((12 * 32 + 2)) 28 28)
if [ "$coin_drawn" -ge 20 ]; then pass "a click places a coin"; else fail "no coin drawn where clicked ($coin_drawn pixels)"; fi
if [ "$ground_drawn" -ge 20 ]; then pass "clicks place ground"; else fail "no ground drawn where clicked ($ground_drawn pixels)"; fi

# The title, typed in its field (text input through the window system, an umlaut included).
# The field shows the focused fill below its text while it has the keyboard.
field_is() { shot field; [ "$(pixel field 700 33)" = "$1" ]; }
click_at 960 20
wait_for "the title field to take the keyboard" 5 field_is "84,122,48"
xdotool type --delay 120 " H"
sleep 0.3
# xdotool types a letter the keyboard map lacks by binding it to a spare key for a moment;
# the long delay keeps that binding until the game has read the key, also on a busy machine.
xdotool type --delay 1000 "ö"
sleep 0.3
xdotool type --delay 120 "hle"
sleep 0.5
press Return
wait_for "the title field to let the keyboard go" 5 field_is "46,74,38"

list="$work/game/data/levels/levellist.txt"
saved() { [ -s "$work/game/data/levels/mine.lvl" ] && grep -q '^map = mine.lvl' "$list" 2>/dev/null; }
xdotool key ctrl+s  # both keys down and up again within a frame, as a quick hand types them
wait_for "Ctrl+S to write the level file and the list" 5 saved && pass "Ctrl+S writes the level file"
check "the level list names the level" "$(grep -c '^map = mine.lvl' "$list" 2>/dev/null)" "1"
check "the typed title is in the list, in the code page" "$(grep -c $'^desc = mine H\xf6hle' "$list" 2>/dev/null)" "1" ||
  grep '^desc' "$list" | od -c | sed 's/^/     /'

press Escape
wait_exit 10
check "Escape leaves a saved editor with code 0" "$exit_code" "0" || sed 's/^/     game: /' "$work/game.log"
stop_game

# --- playing it ----------------------------------------------------------------------------
open_game || exit 1
click_new_game
coin_lit() { lit_pixels "$1" $((coin_x + 2)) $((coin_y + 2)) 28 28; }
other_lit() { lit_pixels "$1" $((other_x + 2)) $((other_y + 2)) 28 28; }
both_coins_shown() {
  shot before_walk
  [ "$(coin_lit before_walk)" -ge 20 ] && [ "$(other_lit before_walk)" -ge 20 ]
}
wait_for "the game to show both coins of the new level" 10 both_coins_shown &&
  pass "the game plays the new level: both coins are shown"
hud_before=$(area_sum before_walk 0 10 220 30)

# D is pressed until the coin in the player's way is gone: the first presses may fall in the
# level's start pause, and the player walks on to the right once turned.
coin_eaten() {
  press d
  shot after_walk
  [ "$(coin_lit after_walk)" -eq 0 ]
}
wait_for "the player to eat the coin in his way" 20 coin_eaten && pass "the player ate the coin in his way"
# (coins are animated: their two pictures light different pixels)
if [ "$(other_lit after_walk)" -ge 20 ]; then pass "the other coin is still there"; else fail "the other coin is gone"; fi
if [ "$(area_sum after_walk 0 10 220 30)" != "$hud_before" ]; then
  pass "the heads-up display's coin count changed"
else
  fail "the heads-up display did not change"
fi

press Escape
wait_exit 10
check "Escape quits the game with code 0" "$exit_code" "0"
stop_game

# --- clicks that open or answer something edit nothing ---------------------------------------
level_sum() { md5sum <"$work/game/data/levels/mine.lvl"; }
saved_sum=$(level_sum)
# The chooser: the first level's button covers x 312..712, y 80..110.
open_game --edit || exit 1
slow_click_at 512 95
press_then_rest Escape  # a level opened without an edit is left at once
wait_exit 10
check "a click that opens a level in the chooser paints nothing into it" "$exit_code" "0"
stop_game
# The leave dialog: "BLEIBEN" covers x 582..702, y 370..400; Ctrl+Z then takes back the one
# edit made, so an editor with nothing painted by the click leaves at once.
open_game --edit mine.lvl || exit 1
cell_lit() { shot cell; lit_pixels cell $((25 * 32 + 2)) $((3 * 32 + 2)) 28 28; }
cell_painted() { [ "$(cell_lit)" -ge 20 ]; }
cell_empty() { [ "$(cell_lit)" -lt 20 ]; }
click_at $((25 * 32 + 16)) $((3 * 32 + 16))
wait_for "the click to paint its cell" 5 cell_painted
press_then_rest Escape
slow_click_at 642 385
xdotool key ctrl+z
wait_for "Ctrl+Z to take the painted cell back" 5 cell_empty
press_then_rest Escape
wait_exit 10
check "a click on BLEIBEN paints nothing under it" "$exit_code" "0"
stop_game
check "the level is as it was saved" "$(level_sum)" "$saved_sum"

[ "$failures" -eq 0 ]
