# shellcheck shell=bash
# The real game under a private X server, for the scripts that drive it (sourced, not run;
# it sources xvfb.sh beside it).
#
#   real_game_workspace NAME   makes the temporary folder $work and sets the one cleanup
#                              trap: on exit the game ($game_pid), the X server and $work go,
#                              each by what this script started
#   window_id TITLE            the id of the top-level window with that title, or nothing
#   focus_window TITLE         gives that window the keyboard (no window manager does)
#   point_at X Y               puts the game's pointer and the X pointer on screen pixel X, Y
#   click                      the left button, pressed and released
#   press KEY                  the key, held long enough for a frame to see it
#   click_new_game             a click on the main menu's "F1 NEW GAME"
# shellcheck source=scripts/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

game_pid=""
work=""

real_game_cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  stop_xvfb
  if [ -n "$work" ]; then
    chmod -R u+w "$work" 2>/dev/null || true  # a test may have taken the write rights away
    rm -rf "$work"
  fi
}

real_game_workspace() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/tromml-$1-XXXXXX")
  trap real_game_cleanup EXIT
}

window_id() {
  xwininfo -root -tree | awk -v title="\"$1\":" 'index($0, title) { print $1; exit }'
}

focus_window() {
  xdotool windowfocus "$(window_id "$1")" 2>/dev/null || true
}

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

press() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

# "F1 NEW GAME" covers x 400..540, y 200..230 of the 1024 x 768 picture.
click_new_game() {
  point_at 450 215
  click
}
