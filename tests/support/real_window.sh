# What the real-window checks share (sourced after checks.sh and scripts/real_game.sh):
# bounded waits, screenshots and their pixels, and the game's process.
#
#   wait_for WHAT SECONDS COMMAND...   true once COMMAND succeeds; after SECONDS a failure
#                                      that names WHAT. Every wait goes through here.
#   shot NAME                          the whole screen into $work/NAME.png
#   pixel SHOT X Y                     "r,g,b" of that screenshot's pixel
#   window_shown TITLE                 a top-level window with that title exists
#   game_running, game_ended           of the game started as $game_pid
#   wait_exit SECONDS                  sets exit_code to the game's exit code, or "running"
#                                      when it did not end in time (not in a subshell: only
#                                      the script's own shell can wait for the game)

wait_for() {
  local what=$1 seconds=$2 i
  shift 2
  for i in $(seq $((seconds * 10))); do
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
