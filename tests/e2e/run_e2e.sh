#!/usr/bin/env bash
# The real program in a real X server: starts its own Xvfb (1024x768x24, so the game's
# pixels map 1:1 onto the screen), runs the game binary in a copy of a runtime folder,
# plays it with xdotool and judges it by screenshots at stated pixels, by windows and by
# exit codes.
#
#   run_e2e.sh TROMML_BINARY RUNTIME_DIR [BUILD_DIR]
#
# With BUILD_DIR, the build is also installed into a temporary prefix and the installed game
# is started through its launcher by a player who cannot write the prefix (as nobody when
# run as root).
#
# Run by ctest (tests/CMakeLists.txt). Every wait has a timeout; the trap stops the game
# and the X server by their process ids.
set -u

binary=${1:?usage: run_e2e.sh TROMML_BINARY RUNTIME_DIR}
runtime=${2:?usage: run_e2e.sh TROMML_BINARY RUNTIME_DIR}
build_dir=${3:-}

binary=$(realpath "$binary")
runtime=$(realpath "$runtime")
for tool in Xvfb xdotool import convert xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tromml-e2e-XXXXXX")
xvfb_pid=""
game_pid=""
failures=0

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
check() {  # check NAME ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi
}

# --- the X server --------------------------------------------------------------------------

start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    local i
    for i in $(seq 50); do
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
      if DISPLAY=":$n" xwininfo -root >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}

# --- looking at the screen -----------------------------------------------------------------

shot() { import -window root "$work/$1.png"; }

# pixel SHOT X Y -> "r,g,b"
pixel() {
  convert "$work/$1.png" -crop "1x1+$2+$3" +repage -depth 8 txt:- |
    awk 'NR == 2 { c = $2; gsub(/[()]/, "", c); print c }'
}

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

# wait_pixel X Y R,G,B SECONDS: true once the screen shows that colour there
wait_pixel() {
  local i
  for i in $(seq $(( $4 * 5 ))); do
    shot wait
    [ "$(pixel wait "$1" "$2")" = "$3" ] && return 0
    sleep 0.2
  done
  return 1
}

# window_id TITLE -> the id of the top-level window with that title, or nothing
window_id() {
  xwininfo -root -tree | awk -v title="\"$1\":" 'index($0, title) { print $1; exit }'
}

wait_window() {  # wait_window TITLE SECONDS: false when it did not show or the game ended
  local i
  for i in $(seq $(( $2 * 10 ))); do
    [ -n "$(window_id "$1")" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# wait_exit SECONDS: sets exit_code to the game's exit code, or "running" when it did not
# end in time (not in a subshell: only this shell can wait for the game)
exit_code=""
wait_exit() {
  local i
  exit_code=running
  for i in $(seq $(( $1 * 10 ))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      exit_code=$?
      game_pid=""
      return
    fi
    sleep 0.1
  done
}

# --- playing -------------------------------------------------------------------------------

# The game's pointer starts at (0, 0) and follows relative motion only. Pushing far past
# the top-left corner puts both the X pointer and the game's pointer at (0, 0), so the
# move that follows lands both on the same screen pixel.
point_at() {
  xdotool mousemove_relative -- -2000 -2000
  sleep 0.15
  xdotool mousemove_relative -- "$1" "$2"
  sleep 0.4
}

click() {
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

press() {  # press KEY: held long enough for a frame to see it
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

start_game() {  # start_game FOLDER
  (cd "$1" && exec "$binary") >"$work/game.log" 2>&1 &
  game_pid=$!
}

stop_game() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=""
}

# --- the checks ----------------------------------------------------------------------------

start_xvfb || { echo "cannot start Xvfb on any display from :90 to :140"; exit 1; }
echo "Xvfb on $DISPLAY (pid $xvfb_pid)"

# The default game's colours ($BBGGRR in gui.style, here as r,g,b).
button_fill="46,74,38"
button_hover_fill="84,122,48"
button_border="212,168,60"
black="0,0,0"

# Menu, hover, quit dialog, a game, Escape -------------------------------------------------
cp -R "$runtime" "$work/game"
start_game "$work/game"

if wait_window "Tromml 1.0" 20; then pass "the window \"Tromml 1.0\" opens"; else
  fail "no window \"Tromml 1.0\""; cat "$work/game.log"; exit 1
fi
xdotool windowfocus "$(window_id "Tromml 1.0")" 2>/dev/null
wait_pixel 405 205 "$button_fill" 20 || fail "the menu was not drawn within 20 s"
sleep 0.3
shot menu

check "window covers the 1024 x 768 screen" \
  "$(xwininfo -id "$(window_id "Tromml 1.0")" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')" "1024x768"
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

point_at 450 215
click
menu_gone=no
for _ in $(seq 25); do
  shot started
  case "$(pixel started 405 205)" in
    "$button_fill" | "$button_hover_fill") sleep 0.2 ;;
    *) menu_gone=yes; break ;;
  esac
done
check "F1 NEW GAME removes the menu" "$menu_gone" "yes"
sleep 2.6  # the start pause of a level is 2.5 s
shot before_walk
# The player's picture stands on the start cell (96, 224); its most common colour that is
# not the black background marks it.
player_colour=$(colours before_walk 96 224 32 32 | awk '$2 != "0,0,0" { print $2; exit }')
on_start=$(count_colour before_walk 96 224 32 32 "${player_colour:-none}")
if [ "$on_start" -ge 20 ]; then pass "the player stands on the start cell"; else fail "no player on the start cell"; fi
press d
sleep 0.6
shot after_walk
left_behind=$(count_colour after_walk 96 224 32 32 "${player_colour:-none}")
further_right=$(count_colour after_walk 128 224 480 32 "${player_colour:-none}")
if [ "$left_behind" -eq 0 ] && [ "$further_right" -ge "$on_start" ]; then
  pass "D walks the player to the right"
else
  fail "the player did not walk right (start cell $left_behind, right of it $further_right pixels)"
fi

press Escape
wait_exit 15
check "Escape quits with exit code 0" "$exit_code" "0"
check "the window is gone" "$(window_id "Tromml 1.0")" ""
stop_game

# A missing resource list ------------------------------------------------------------------
cp -R "$runtime" "$work/nolist"
rm -f "$work/nolist/data/ressources.txt"
start_game "$work/nolist"
box_title="INTERNAL ERROR: ressource_handling"
if wait_window "$box_title" 20; then
  pass "a missing data/ressources.txt shows \"$box_title\""
  xdotool windowfocus "$(window_id "$box_title")" key Return
  for _ in $(seq 50); do [ -z "$(window_id "$box_title")" ] && break; sleep 0.1; done
  check "Return closes the message box" "$(window_id "$box_title")" ""
else
  fail "no message box \"$box_title\""
fi
if wait_window "Tromml 1.0" 10; then
  xdotool windowfocus "$(window_id "Tromml 1.0")" 2>/dev/null
  sleep 0.5
  press Escape
  wait_exit 15
  check "without its pictures the game still quits with Escape, code 0" "$exit_code" "0"
else
  fail "the game's window is gone after the message box"
fi
stop_game

# Options: help, version, a refused option -------------------------------------------------
check "--version" "$("$binary" --version)" "Tromml 1.0"
"$binary" --help | grep -q -- "--replay FILE" && pass "--help lists the options" || fail "--help lacks --replay"
"$binary" --scale 0 >/dev/null 2>&1
check "a bad option ends with code 2" "$?" "2"

# A window, its data named with --data, a recording and its replay -------------------------
cp -R "$runtime" "$work/recorded"
(cd / && exec "$binary" --window --data "$work/recorded" --record "$work/play.rec") >"$work/game.log" 2>&1 &
game_pid=$!
if wait_window "Tromml 1.0" 20 && wait_pixel 405 205 "$button_fill" 20; then
  pass "--window --data DIR shows the menu from DIR"
  xdotool windowfocus "$(window_id "Tromml 1.0")" 2>/dev/null
  point_at 450 215
  click
  sleep 3
  press d
  sleep 0.6
  press Escape
  wait_exit 15
  check "the recorded game quits with code 0" "$exit_code" "0"
  summary=$("$binary" --data "$work/recorded" --replay "$work/play.rec")
  check "the replay plays to the end" "$?" "0"
  echo "$summary" | sed 's/^/     /'
  check "the replay ends in the game" "$(echo "$summary" | awk '/^screen state:/ { print $3 }')" "game"
  check "the replay ends on level 1" "$(echo "$summary" | awk '/^level:/ { print $2 }')" "01_wiese.lvl"
  walked=$(echo "$summary" | awk -F'[:,]' '/^position:/ { print ($2 > 96) ? "right" : "not" }')
  check "the replay walks the player right" "$walked" "right"
else
  fail "--window --data DIR: no menu"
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
    [ -x "$prefix/$file" ] && pass "installed $file" || fail "no program $file"
  done
  for file in share/tromml/gui.style share/tromml/data/ressources.txt share/tromml/data/levels/levellist.txt; do
    [ -f "$prefix/$file" ] && pass "installed $file" || fail "no $file"
  done
  check "the desktop entry starts the launcher" \
    "$(grep -E '^(Exec|Icon)=' "$prefix/share/applications/tromml.desktop" 2>/dev/null | tr '\n' ' ')" \
    "Exec=tromml Icon=tromml "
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
  if "${as_player[@]}" touch "$prefix/share/tromml/gui.style" 2>/dev/null; then
    fail "the player can write the installed data"
  else
    pass "the player cannot write the installed data"
  fi

  (cd / && exec "${as_player[@]}" "${player_env[@]}" "$prefix/bin/tromml") >"$work/game.log" 2>&1 &
  game_pid=$!
  if wait_window "Tromml 1.0" 20 && wait_pixel 405 205 "$button_fill" 20; then
    pass "the installed game shows the menu in its colours"
    [ -f "$player/data/tromml/gui.style" ] && pass "the first start copied the data to \$XDG_DATA_HOME/tromml" ||
      fail "no copy of the data in $player/data/tromml"
    xdotool windowfocus "$(window_id "Tromml 1.0")" 2>/dev/null
    press Escape
    wait_exit 15
    check "the installed game quits with code 0" "$exit_code" "0"
  else
    fail "the installed game shows no menu"; cat "$work/game.log"
  fi
  stop_game

  # Newer installed data replaces the copy on the next start.
  chmod u+w "$prefix/share/tromml" "$prefix/share/tromml/gui.style"
  echo "; installed later" >>"$prefix/share/tromml/gui.style"
  touch -d "+1 minute" "$prefix/share/tromml/gui.style"
  check "the launcher passes its arguments on" "$("${as_player[@]}" "${player_env[@]}" "$prefix/bin/tromml" --version)" "Tromml 1.0"
  check "newer installed data refreshes the copy" "$(tail -n 1 "$player/data/tromml/gui.style")" "; installed later"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the game said:"
  cat "$work/game.log"
  exit 1
fi
echo "all checks passed"
