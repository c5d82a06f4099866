# shellcheck shell=bash
# What the real-window checks share (sourced after checks.sh and scripts/real_game.sh):
# bounded waits, screenshots and their pixels, and the game's process.
#
#   wait_for WHAT SECONDS COMMAND...   true once COMMAND succeeds; after SECONDS a failure
#                                      that names WHAT. Every wait goes through here: a
#                                      check waits for a state, never for a fixed time.
#   shot NAME                          the whole screen into $work/NAME.png
#   pixel SHOT X Y                     "r,g,b" of that screenshot's pixel
#   window_shown TITLE                 a top-level window with that title exists
#   focus_on TITLE                     the window with that title has the keyboard
#   picture_shown                      the screen shows something besides black
#   start_game FOLDER [ARGS...]        starts $binary with ARGS in FOLDER as $game_pid, its
#                                      output into $work/game.log
#   stop_game                          ends the game started, if it runs: SIGTERM, which it
#                                      answers within 5 s (else a failure, and SIGKILL)
#   game_running, game_ended           of the game started as $game_pid
#   wait_exit SECONDS                  sets exit_code to the game's exit code, or "running"
#                                      when it did not end in time (not in a subshell: only
#                                      the script's own shell can wait for the game)
# $work, $binary and $game_pid are the sourcing script's (scripts/real_game.sh sets $work),
# and exit_code is read by it.
# shellcheck disable=SC2154,SC2034

wait_for() {
  local what=$1 seconds=$2
  shift 2
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  fail "waited $seconds s for $what"
  return 1
}

shot() { import -window root "$work/$1.png"; }

pixel() {
  convert "$work/$1.png" -crop "1x1+$2+$3" +repage -depth 8 txt:- |
    awk 'NR == 2 { c = $2; gsub(/[()]/, "", c); print c }'
}

window_shown() { [ -n "$(window_id "$1")" ]; }

focused_title() { xdotool getwindowfocus getwindowname 2>/dev/null; }
focus_on() { [ "$(focused_title)" = "$1" ]; }

picture_shown() {
  shot picture
  [ "$(convert "$work/picture.png" -format '%[max]' info:)" != 0 ]
}

start_game() {
  local folder=$1
  shift
  (cd "$folder" && exec "$binary" "$@") >"$work/game.log" 2>&1 &
  game_pid=$!
}

stop_game() {
  if game_running; then
    kill "$game_pid" 2>/dev/null
    wait_for "the game to answer SIGTERM" 5 game_ended || kill -9 "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=""
}

game_running() { [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }
game_ended() { ! game_running; }

exit_code=""
wait_exit() {
  exit_code=running
  wait_for "the game to end" "$1" game_ended || return
  wait "$game_pid"
  exit_code=$?
  game_pid=""
}
