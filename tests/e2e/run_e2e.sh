#!/usr/bin/env bash
# The real program in real X servers: starts its own Xvfb, runs the game binary in a copy of
# a runtime folder, plays it with xdotool and judges it by screenshots at stated pixels, by
# windows, by the keyboard focus and by exit codes. Three servers, one after the other:
#   - 1024x768 with the core fonts: the game's pixels map 1:1 onto the screen; the menu, the
#     quit dialog, a level, options, recording and replay, the installed game, and the
#     system's message box;
#   - 1024x768 whose font path holds only an empty folder (no core fonts, as on many
#     desktops): the system's box cannot show, so the game draws its own;
#   - 1920x1080 with no window manager: the picture is scaled for the window it really got.
#
#   run_e2e.sh TROMML_BINARY RUNTIME_DIR [BUILD_DIR]
#
# With BUILD_DIR, the build is also installed into a temporary prefix and the installed game
# is started through its launcher by a player who cannot write the prefix (as nobody when
# run as root).
#
# Run by ctest (tests/CMakeLists.txt). Every wait has its own limit of a few seconds and
# fails on its own, naming what it waited for; the trap stops the game and the X server by
# their process ids.
set -u

binary=${1:?usage: run_e2e.sh TROMML_BINARY RUNTIME_DIR}
runtime=${2:?usage: run_e2e.sh TROMML_BINARY RUNTIME_DIR}
build_dir=${3:-}

binary=$(realpath "$binary")
runtime=$(realpath "$runtime")
. "$(dirname "$0")/../../scripts/real_game.sh"
require_tools Xvfb xdotool import convert xwininfo xlsfonts
real_game_workspace e2e

. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../support/real_window.sh"

# --- the X servers -------------------------------------------------------------------------

# start_xvfb, or the script ends: nothing below can run without its server.
start_xvfb_or_end() {
  if start_xvfb "$@"; then echo "Xvfb $1 on $DISPLAY (pid $xvfb_pid) ${*:2}"; return 0; fi
  echo "cannot start Xvfb $*"
  exit 1
}

# The fonts the system's message box asks the X server for.
core_fonts() { xlsfonts -fn '-*-*-medium-r-normal--*-120-*-*-*-*-*-*' 2>/dev/null | head -n 1; }

# --- looking at the screen -----------------------------------------------------------------

# colours SHOT X Y W H -> one "count r,g,b" line per colour of the area, most common first
colours() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk 'NR > 1 { c = $2; gsub(/[()]/, "", c); print c }' | sort | uniq -c | sort -rn
}

# dark_pixels SHOT X Y W H -> pixels with every channel below 40
dark_pixels() {
  colours "$@" | awk '{ split($2, v, ","); if (v[1] < 40 && v[2] < 40 && v[3] < 40) n += $1 } END { print n + 0 }'
}

# count_colour SHOT X Y W H R,G,B
count_colour() {
  colours "$1" "$2" "$3" "$4" "$5" | awk -v want="$6" '$2 == want { n += $1 } END { print n + 0 }'
}

pixel_is() {  # pixel_is X Y R,G,B: the screen shows that colour there now
  shot wait
  [ "$(pixel wait "$1" "$2")" = "$3" ]
}

wait_pixel() {  # wait_pixel WHAT X Y R,G,B SECONDS
  wait_for "$1 (colour $4 at $2,$3)" "$5" pixel_is "$2" "$3" "$4"
}

window_gone() { [ -z "$(window_id "$1")" ]; }

window_or_game_end() { window_shown "$1" || ! game_running; }

# wait_window TITLE SECONDS: false when it did not show in time or the game ended first.
# A window can vanish for a moment after it first shows (SDL makes it again for its
# renderer), so a game still running waits for it once more.
wait_window() {
  wait_for "the window \"$1\"" "$2" window_or_game_end "$1" || return 1
  window_shown "$1" && return 0
  game_running && { wait_for "the window \"$1\" again" "$2" window_shown "$1"; return; }
  wait "$game_pid"
  fail "the game ended with code $? before the window \"$1\" showed; it said:"
  sed 's/^/     game: /' "$work/game.log"
  game_pid=""
  return 1
}

# window_geometry TITLE -> "WIDTHxHEIGHT+X+Y"
window_geometry() {
  xwininfo -id "$(window_id "$1")" |
    awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
         /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}

# --- the checks ----------------------------------------------------------------------------

# The default game's colours ($BBGGRR in gui.style, here as r,g,b).
button_fill="46,74,38"
button_hover_fill="84,122,48"
button_border="212,168,60"
black="0,0,0"

box_title="INTERNAL ERROR: ressource_handling"
count_title="Internal error : ressource_handling"

# A message box on the screen: closed by KEY, or by clicking OK when KEY is "click". The
# game must then have the keyboard again without anybody focusing its window, and must
# still run (a key that closed the box is not the game's).
close_box() {  # close_box TITLE KEY
  local title=$1 key=$2 geometry w h x y
  if [ "$key" = click ]; then
    geometry=$(window_geometry "$title")
    IFS='x+' read -r w h x y <<<"$geometry"
    # the game's own box has its OK button centred 30 pixels above the bottom edge
    xdotool mousemove $((x + w / 2)) $((y + h - 30)) click 1
  else
    xdotool key "$key"
  fi
  wait_for "\"$title\" to close ($key)" 5 window_gone "$title" && pass "$key closes \"$title\""
}

after_box_checks() {  # after_box_checks HOW: the game has the keyboard back and quits with Escape
  if wait_for "the game window to take the keyboard back after the box ($1)" 5 focus_on "Tromml 1.0"; then
    pass "after the box the game window has the keyboard ($1)"
  fi
  # The game draws its picture again once the box is gone, and a key that closed the box
  # would have ended it by then.
  wait_for "the game's picture after the box ($1)" 5 picture_shown
  check "the game still runs after the box ($1)" "$(game_running && echo yes)" "yes"
  press Escape  # no focusing by hand: the key must reach the game by itself
  wait_exit 10
  check "after the box ($1) Escape quits with exit code 0" "$exit_code" "0" || sed 's/^/     game: /' "$work/game.log"
  stop_game
}

# --- with the core fonts -------------------------------------------------------------------

start_xvfb_or_end 1024x768
if [ -z "$(core_fonts)" ]; then
  fail "the X server has no core fonts (package xfonts-base): run scripts/install-deps.sh"
fi

# Menu, hover, quit dialog, a game, Escape -------------------------------------------------
cp -R "$runtime" "$work/game"
start_game "$work/game"

if wait_window "Tromml 1.0" 20; then pass "the window \"Tromml 1.0\" opens"; else
  cat "$work/game.log"; exit 1
fi
focus_window "Tromml 1.0"
wait_pixel "the menu" 405 205 "$button_fill" 10
sleep 0.3
shot menu

check "window covers the 1024 x 768 screen" "$(window_geometry "Tromml 1.0")" "1024x768+0+0"
dark=$(dark_pixels menu 10 18 110 32)
if [ "$dark" -ge 40 ]; then pass "heads-up display text ($dark dark pixels)"; else fail "heads-up display: $dark dark pixels at x 10..120, y 18..50"; fi
check "F1 NEW GAME: black margin" "$(pixel menu 400 200)" "$black"
check "F1 NEW GAME: border" "$(pixel menu 401 201)" "$button_border"
check "F1 NEW GAME: fill" "$(pixel menu 405 205)" "$button_fill"
check "F4 END GAME: fill" "$(pixel menu 405 310)" "$button_fill"
behind_dialog=$(pixel menu 500 400)

point_at 450 215
shot hover
check "F1 NEW GAME under the pointer: hover fill" "$(pixel hover 405 205)" "$button_hover_fill"
check "F2 LOAD GAME beside it: normal fill" "$(pixel hover 405 240)" "$button_fill"

point_at 470 320
click
shot dialog
check "quit dialog: frame border" "$(pixel dialog 313 285)" "$button_border"
check "quit dialog: frame fill" "$(pixel dialog 500 400)" "$button_fill"
check "quit dialog: \"Nee, Niemals!\" border" "$(pixel dialog 475 322)" "$button_border"

point_at 520 336
click
point_at 700 700  # off the buttons
shot closed
check "\"Nee, Niemals!\" closes the dialog" "$(pixel closed 500 400)" "$behind_dialog"
check "the game still runs after the dialog" "$(kill -0 "$game_pid" 2>/dev/null && echo yes)" "yes"

click_new_game
menu_gone() {
  shot started
  case "$(pixel started 405 205)" in
    "$button_fill" | "$button_hover_fill") return 1 ;;
  esac
}
wait_for "F1 NEW GAME to remove the menu" 5 menu_gone && pass "F1 NEW GAME removes the menu"
# The player's picture stands on the start cell (96, 224); its most common colour that is
# not the black background marks it.
player_colour=""
on_start=0
player_on_start() {
  shot before_walk
  player_colour=$(colours before_walk 96 224 32 32 | awk '$2 != "0,0,0" { print $2; exit }')
  on_start=$(count_colour before_walk 96 224 32 32 "${player_colour:-none}")
  [ "$on_start" -ge 20 ]
}
wait_for "the player on the start cell" 5 player_on_start && pass "the player stands on the start cell"
# D is pressed until the player has left the start cell: the first presses may fall in the
# level's start pause (2.5 s), and once turned he walks on by himself, so on a busy machine
# he may be anywhere right of it on the row by the time the screen is taken, or already on
# the next screen; the coins he ate on the way (the row right of the start holds coins, and
# only walking takes them) then show it in the heads-up display's count.
coin_count_text() {  # coin_count_text SHOT: the pixels of "COINS : N von M"
  convert "$work/$1.png" -crop 130x16+8+18 +repage rgb:- | md5sum
}
walked_right() {
  press d
  shot after_walk
  left_behind=$(count_colour after_walk 96 224 32 32 "${player_colour:-none}")
  further_right=$(count_colour after_walk 128 224 896 32 "${player_colour:-none}")
  { [ "$left_behind" -eq 0 ] && [ "$further_right" -ge "$on_start" ]; } ||
    [ "$(coin_count_text after_walk)" != "$(coin_count_text before_walk)" ]
}
wait_for "D to walk the player to the right" 15 walked_right && pass "D walks the player to the right"

press Escape
wait_exit 10
check "Escape quits with exit code 0" "$exit_code" "0"
check "the window is gone" "$(window_id "Tromml 1.0")" ""
stop_game

# A missing resource list: the system's message box -----------------------------------------
cp -R "$runtime" "$work/nolist"
rm -f "$work/nolist/data/ressources.txt"
start_game "$work/nolist"
if wait_window "$box_title" 20; then
  pass "a missing data/ressources.txt shows \"$box_title\""
  check "it is the system's box: the game wrote nothing on stderr" "$(grep -c "^$box_title" "$work/game.log")" "0"
  # Without a window manager the system's box does not take the keyboard itself.
  focus_window "$box_title"
  close_box "$box_title" Return
  wait_window "Tromml 1.0" 5 && after_box_checks "system box"
fi
stop_game

# Options: help, version, a refused option -------------------------------------------------
check "--version" "$("$binary" --version)" "Tromml 1.0"
if "$binary" --help | grep -q -- "--replay FILE"; then pass "--help lists the options"; else fail "--help lacks --replay"; fi
"$binary" --scale 0 >/dev/null 2>&1
check "a bad option ends with code 2" "$?" "2"

# A window, its data named with --data, a recording and its replay -------------------------
cp -R "$runtime" "$work/recorded"
start_game / --window --data "$work/recorded" --record "$work/play.rec"
if wait_window "Tromml 1.0" 10 && wait_pixel "the menu of --window --data DIR" 405 205 "$button_fill" 10; then
  pass "--window --data DIR shows the menu from DIR"
  focus_window "Tromml 1.0"
  click_new_game
  wait_for "F1 NEW GAME to start the recorded game" 5 menu_gone &&
    wait_for "the player on the start cell of the recorded game" 5 player_on_start &&
    wait_for "D to walk the player of the recorded game to the right" 15 walked_right
  press Escape
  wait_exit 10
  check "the recorded game quits with code 0" "$exit_code" "0"
  summary=$("$binary" --data "$work/recorded" --replay "$work/play.rec")
  check "the replay plays to the end" "$?" "0"
  # shellcheck disable=SC2001  # every line indented
  printf '%s\n' "$summary" | sed 's/^/     /'
  check "the replay ends in the game" "$(echo "$summary" | awk '/^screen state:/ { print $3 }')" "game"
  check "the replay ends on level 1" "$(echo "$summary" | awk '/^level:/ { print $2 }')" "01_wiese.lvl"
  walked=$(echo "$summary" | awk -F'[:,]' '/^position:/ { print ($2 > 96) ? "right" : "not" }')
  check "the replay walks the player right" "$walked" "right"
fi
stop_game

# Windows made larger than allowed: the game lives on, in bounded memory -------------------
peak_mb() { awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$game_pid/status" 2>/dev/null; }

within_bounds() {  # within_bounds WHAT: the window at most 7680 x 4320 and the game below 512 MB
  local w h peak
  IFS='x+' read -r w h _ _ <<<"$(window_geometry "Tromml 1.0")"
  if [ "$w" -le 7680 ] && [ "$h" -le 4320 ]; then pass "$1: the window is ${w}x${h}"; else
    fail "$1: the window is ${w}x${h}, more than 7680 x 4320"; fi
  peak=$(peak_mb)
  if [ -n "$peak" ] && [ "$peak" -lt 512 ]; then pass "$1: peak memory $peak MB"; else
    fail "$1: peak memory ${peak:-unknown} MB, not below 512 MB"; fi
}

quit_with_escape() {  # quit_with_escape WHAT
  xdotool windowfocus "$(window_id "Tromml 1.0")" 2>/dev/null
  press Escape
  wait_exit 10
  check "$1: Escape quits with code 0" "$exit_code" "0"
  stop_game
}

# window_sized WxH: the game's window has that size, or the game ended
window_sized() { ! game_running || [ "$(window_geometry "Tromml 1.0" | cut -d+ -f1)" = "$1" ]; }

start_game / --window --data "$work/game"
if wait_window "Tromml 1.0" 10 && wait_pixel "the window's menu" 405 205 "$button_fill" 10; then
  # Each time from the window's own size: the game answers a larger one with the largest it
  # takes, 7680 x 4320.
  for size in 8192 16384 32767; do
    xdotool windowsize "$(window_id "Tromml 1.0")" 1024 768 2>/dev/null
    wait_for "the window back at 1024 x 768" 5 window_sized 1024x768
    xdotool windowsize "$(window_id "Tromml 1.0")" "$size" "$size" 2>/dev/null
    wait_for "the game to answer a window of $size square with 7680 x 4320" 5 window_sized 7680x4320
    game_running || break
  done
  check "the game lives through windows of 8192, 16384 and 32767 square" "$(game_running && echo yes)" "yes"
  if game_running; then
    within_bounds "after them"
    xdotool windowsize "$(window_id "Tromml 1.0")" 1024 768 2>/dev/null
    quit_with_escape "after them"
  else
    sed 's/^/     game: /' "$work/game.log"
  fi
fi
stop_game

start_game / --scale 8 --data "$work/game"
# The largest scale that fits 7680 x 4320 is 5: the window of 5120 x 3840 is centred on the
# screen, which shows the middle of the menu, F4 END GAME's fill at its top-left corner.
if wait_window "Tromml 1.0" 10 && wait_pixel "the menu scaled by 5" 10 10 "$button_fill" 10; then
  within_bounds "--scale 8"
  kill -TERM "$game_pid"
  wait_exit 10
  check "--scale 8: SIGTERM ends the game as Escape does, code 0" "$exit_code" "0"
fi
stop_game

# The installed game, started by a player who cannot write it --------------------------------
if [ -n "$build_dir" ]; then
  prefix="$work/prefix"
  player="$work/player"
  if cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
    pass "cmake --install into a temporary prefix"
  else
    fail "cmake --install failed"; cat "$work/install.log"
  fi
  for file in bin/tromml libexec/tromml/tromml; do
    if [ -x "$prefix/$file" ]; then pass "installed $file"; else fail "no program $file"; fi
  done
  for file in share/tromml/gui.style share/tromml/data/ressources.txt share/tromml/data/levels/levellist.txt; do
    if [ -f "$prefix/$file" ]; then pass "installed $file"; else fail "no $file"; fi
  done
  check "the desktop entry starts the launcher, with a shared level's file when it opens one" \
    "$(grep -E '^(Exec|Icon)=' "$prefix/share/applications/tromml.desktop" 2>/dev/null | tr '\n' ' ')" \
    "Exec=tromml %f Icon=tromml "
  if [ -f "$prefix/share/mime/packages/tromml.xml" ]; then pass "installed the shared levels' file type"; else
    fail "no share/mime/packages/tromml.xml"; fi
  check "the icon is a 64 x 64 picture" \
    "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/64x64/apps/tromml.png" 2>/dev/null)" "64x64"

  mkdir -p "$player"
  chmod 755 "$work"
  as_player=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$player"
    as_player=(runuser -u nobody --)
  else
    chmod -R a-w "$prefix"
  fi
  player_env=(env "DISPLAY=$DISPLAY" "HOME=$player" "XDG_DATA_HOME=$player/data")
  # The leak checker's suppressions are named by a path in the clone, which the player may
  # not be allowed to read (a clone below a folder only its owner may enter): it gets a copy
  # of its own, and the check makes sure it can read it.
  if [[ ${LSAN_OPTIONS:-} =~ (^|:)suppressions=([^:]+) ]]; then
    suppressions=${BASH_REMATCH[2]}
    cp "$suppressions" "$work/lsan.supp" && chmod 644 "$work/lsan.supp"
    player_env+=("LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=$suppressions/suppressions=$work/lsan.supp}")
    if "${as_player[@]}" test -r "$work/lsan.supp"; then pass "the player can read the leak checker's suppressions"; else
      fail "the player cannot read $work/lsan.supp"; fi
  fi
  if "${as_player[@]}" touch "$prefix/share/tromml/gui.style" 2>/dev/null; then
    fail "the player can write the installed data"
  else
    pass "the player cannot write the installed data"
  fi

  (cd / && exec "${as_player[@]}" "${player_env[@]}" "$prefix/bin/tromml") >"$work/game.log" 2>&1 &
  game_pid=$!
  if wait_window "Tromml 1.0" 10 && wait_pixel "the installed game's menu" 405 205 "$button_fill" 10; then
    pass "the installed game shows the menu in its colours"
    check "the first start made the player's folder \$XDG_DATA_HOME/tromml and copied nothing into it" \
      "$(ls -A "$player/data/tromml" 2>&1)" ""
    focus_window "Tromml 1.0"
    press Escape
    wait_exit 10
    check "the installed game quits with code 0" "$exit_code" "0"
  else
    cat "$work/game.log"
  fi
  stop_game

  check "the launcher passes its arguments on" "$("${as_player[@]}" "${player_env[@]}" "$prefix/bin/tromml" --version)" "Tromml 1.0"
fi

# The X server goes away under a game that records: the recording holds all but its last
# second, in the file beside the one named.
# recorded_part: sets part to the file the recording is written into, and frames to the
# frames it holds (nothing when there is none)
recorded_part() {
  part="" frames=""
  for part in "$work"/xgone.rec.part-*; do [ -e "$part" ] && break; part=""; done
  [ -n "$part" ] && frames=$("$binary" --data "$work/game" --replay "$part" 2>/dev/null | awk '/^frames:/ { print $2 }')
}
recording_holds_frames() { recorded_part; [ "${frames:-0}" -ge 10 ]; }

start_game / --window --data "$work/game" --record "$work/xgone.rec"
if wait_window "Tromml 1.0" 10 && wait_for "the recording to hold 10 frames" 10 recording_holds_frames; then
  stop_xvfb
  wait_exit 10
  # The X library ends the program itself when its server goes (code 1); a crash would
  # end it by a signal (128 and up), and a hang leaves it running.
  check "the game ends with the X library's code when the X server goes" "$exit_code" "1"
  recorded_part
  if [ "${frames:-0}" -ge 10 ]; then pass "its recording holds $frames frames"; else
    fail "its recording holds ${frames:-no} frames (${part:-no file})"; fi
fi
stop_game
stop_xvfb

# --- without core fonts: the game's own message box -----------------------------------------

mkdir -p "$work/no-fonts"
start_xvfb_or_end 1024x768 -fp "$work/no-fonts"
check "the second X server has no core fonts" "$(core_fonts)" ""

box_face="240,240,240"
box_title_bar="35,64,95"

start_game "$work/nolist"
if wait_window "$box_title" 20; then
  pass "without core fonts a missing data/ressources.txt still shows \"$box_title\""
  geometry=$(window_geometry "$box_title")
  IFS='x+' read -r w h x y <<<"$geometry"
  check "the box is centred on the screen" "$((2 * x + w)),$((2 * y + h))" "1024,768"
  shot own_box
  check "the box's title bar" "$(pixel own_box $((x + 4)) $((y + 4)))" "$box_title_bar"
  check "the box's face" "$(pixel own_box $((x + w - 4)) $((y + h / 2)))" "$box_face"
  title_pixels=$(count_colour own_box "$x" "$y" "$w" 26 255,255,255)
  if [ "$title_pixels" -ge 100 ]; then pass "the title is written in the title bar"; else
    fail "the title bar holds $title_pixels white pixels of text"; fi
  text_pixels=$(dark_pixels own_box "$x" $((y + 30)) "$w" $((h - 70)))
  if [ "$text_pixels" -ge 300 ]; then pass "the text is written in the box"; else
    fail "the box holds $text_pixels dark pixels of text"; fi
  if grep -q "^$box_title: Cannot load ressources from file : ./data/ressources.txt$" "$work/game.log"; then
    pass "the stderr line stays"; else fail "no stderr line for the box"; fi
  if wait_for "the game's own box to have the keyboard" 5 focus_on "$box_title"; then
    pass "the game's own box has the keyboard"
  fi
  close_box "$box_title" Escape
  wait_window "Tromml 1.0" 5 && after_box_checks "the game's own box, Escape"
fi
stop_game

# One picture of the list that does not load: the count box, without an icon, closed by
# a click on OK.
cp -R "$runtime" "$work/onemissing"
echo "sprite:nothing ./data/no-such-picture.bmp" >>"$work/onemissing/data/ressources.txt"
start_game "$work/onemissing"
if wait_window "$count_title" 20; then
  pass "a picture that does not load shows \"$count_title\""
  if grep -q "^$count_title: 1 RESSOURCEN konnten nicht geladen werden !$" "$work/game.log"; then
    pass "the count box's line on stderr"; else fail "no stderr line for the count box"; fi
  close_box "$count_title" click
  wait_window "Tromml 1.0" 5 && after_box_checks "the game's own box, OK clicked"
fi
stop_game
stop_xvfb

# --- a screen larger than the picture, no window manager -------------------------------------

start_xvfb_or_end 1920x1080
start_game "$work/game"
if wait_window "Tromml 1.0" 20; then
  # 768 rows fill 1080 (a scale of 1.40625), so the picture is 1440 wide from x 240.
  if wait_pixel "the scaled menu" 817 296 "$button_fill" 10; then
    pass "the menu's F1 NEW GAME is where the scaled picture puts it"
  fi
  check "the full-screen window covers the 1920 x 1080 screen" "$(window_geometry "Tromml 1.0")" "1920x1080+0+0"
  shot large
  check "black bar left of the picture" "$(pixel large 120 540)" "$black"
  check "black bar right of the picture" "$(pixel large 1800 540)" "$black"
  check "the picture's bottom-right corner shows (white menu background)" "$(pixel large 1675 1075)" "255,255,255"
  check "F4 END GAME, scaled" "$(pixel large 993 436)" "$button_fill"

  # Alt+Enter far faster than any window system answers, then once more: each time the
  # picture is where the window the game really has puts it.
  # fits_now: sets window_size, and is true when the picture lies where that window puts
  # it: scaled in the full screen, or whole in a 1024 x 768 window.
  fits_now() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$(window_geometry "Tromml 1.0")"
    shot switched
    window_size="${w}x${h}"
    if [ "$window_size" = 1920x1080 ]; then
      [ "$(pixel switched 817 296)" = "$button_fill" ]
    else
      [ "$window_size $(pixel switched $((x + 405)) $((y + 205)))" = "1024x768 $button_fill" ]
    fi
  }
  # settled: the picture has fitted the same window in 5 looks in a row, so the switches
  # asked for are all answered
  settled_looks=0 settled_size=""
  settled() {
    if fits_now && [ "$window_size" = "$settled_size" ]; then
      settled_looks=$((settled_looks + 1))
    else
      settled_looks=0
    fi
    settled_size=$window_size
    [ "$settled_looks" -ge 4 ]
  }
  picture_fits() {  # picture_fits WHAT: sets window_size
    settled_looks=0 settled_size=""
    if wait_for "$1: the picture to settle where the window puts it" 10 settled; then
      pass "$1: a $window_size window, the picture where it puts it"
    fi
  }
  # shellcheck disable=SC2046  # one word a key
  xdotool key --delay 0 $(printf 'alt+Return %.0s' $(seq 200))
  picture_fits "after 200 quick Alt+Enter"
  before=$window_size
  xdotool key alt+Return
  picture_fits "after one more Alt+Enter"
  after=$window_size
  if [ "$before" != "$after" ]; then pass "one more Alt+Enter switches ($before to $after)"; else
    fail "one more Alt+Enter did not switch ($before)"; fi
  focus_window "Tromml 1.0"
  press Escape
  wait_exit 10
  check "the scaled game quits with Escape, code 0" "$exit_code" "0"
fi
stop_game
stop_xvfb

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the game said:"
  cat "$work/game.log"
  exit 1
fi
echo "all checks passed"
