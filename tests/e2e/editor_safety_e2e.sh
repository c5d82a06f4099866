#!/usr/bin/env bash
# The editor's work kept safe in a real X server, in a copy of a runtime folder:
#  - the minute timer during the play-test: one edit, F5, the play-test left alone for more
#    than a minute, then SIGKILL: the edit is in the recovery file;
#  - two editors on one level: editor A holds the level (its recovery dialog up, offering
#    what a killed editor kept); editor B opening the same level is told on stderr, is not
#    offered A's recovery (Escape leaves it at once) and leaves the file alone; B saves an
#    edit; A's save then is refused, as the level changed on disk, and A's second Ctrl+S
#    writes over it; the lock goes with A;
#  - the installed game (the build installed into a temporary prefix) started by its
#    launcher without HOME, as root's cron or `env -i` would: an edit, Ctrl+S, Escape and
#    SIGTERM write nothing into the installed data, and stderr says why.
#
#   editor_safety_e2e.sh TROMML_BINARY RUNTIME_DIR BUILD_DIR
#
# Run by ctest (tests/CMakeLists.txt). Every wait has its own limit and fails on its own;
# the trap stops the games and the X server by their process ids.
set -u

usage="usage: editor_safety_e2e.sh TROMML_BINARY RUNTIME_DIR BUILD_DIR"
binary=${1:?$usage}
runtime=${2:?$usage}
build_dir=${3:?$usage}

binary=$(realpath "$binary")
runtime=$(realpath "$runtime")
. "$(dirname "$0")/../../scripts/real_game.sh"
require_tools Xvfb xdotool import convert xwininfo
real_game_workspace editor-safety-e2e
other_pid=""  # the second editor, beside $game_pid
trap '[ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null; real_game_cleanup' EXIT

. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../support/real_window.sh"

levels="$work/game/data/levels"

# The window of the process PID, raised and given the keyboard.
window_of() { xdotool search --pid "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }
focus_process() {
  xdotool windowraise "$(window_of "$1")" 2>/dev/null
  xdotool windowfocus "$(window_of "$1")" 2>/dev/null
  sleep 0.5
}

# start_editor LOG ARGS...: a game in the copied folder, its output in $work/LOG; sets
# started_pid once its window is up. `launch` is how the game is started (in the background
# shell, which it becomes).
started_pid=""
launch() { cd "$work/game" && exec "$binary" "$@"; }
start_editor() {
  local log=$1
  shift
  launch "$@" >"$work/$log" 2>&1 &
  started_pid=$!
  if wait_for "the window of process $started_pid" 20 has_window "$started_pid"; then
    focus_process "$started_pid"
    sleep 1
    return 0
  fi
  sed 's/^/     game: /' "$work/$log"
  return 1
}

# ended PID: the process is gone (waited for by the caller)
ended() { ! kill -0 "$1" 2>/dev/null; }

# end_with SIGNAL PID: sends the signal and waits for the process; its exit code in $ended_code.
ended_code=""
end_with() {
  kill "-$1" "$2" 2>/dev/null
  wait_for "process $2 to end" 10 ended "$2" || kill -9 "$2" 2>/dev/null
  wait "$2" 2>/dev/null
  ended_code=$?
}

# wait_gone PID SECONDS: the process ends by itself; its exit code in $ended_code.
wait_gone() {
  ended_code=running
  wait_for "process $1 to end" "$2" ended "$1" || return 1
  wait "$1" 2>/dev/null
  ended_code=$?
}

click_at() {
  point_at "$1" "$2"
  click
}

start_xvfb 1024x768 || { echo "cannot start Xvfb"; exit 1; }
echo "Xvfb on $DISPLAY (pid $xvfb_pid)"
cp -R "$runtime" "$work/game"

# --- the minute timer during the play-test ------------------------------------------------
start_editor timer.log --edit timer.lvl || exit 1
game_pid=$started_pid
press 2  # a coin, so the play-test is not won at once
sleep 0.2
click_at $((10 * 32 + 16)) $((10 * 32 + 16))
press F5
sleep 1
started_playing=$(date +%s)
kept_as_recovery() { head -c 17 "$levels/timer.lvl.recovery" 2>/dev/null | grep -q '^TROMML RECOVERY 1'; }
check "no recovery file before the minute" "$(kept_as_recovery && echo kept)" ""
# The minute from the edit, and ten seconds to spare: the play-test is left alone meanwhile.
sleep $((70 - ($(date +%s) - started_playing)))
end_with KILL "$game_pid"
game_pid=""
if kept_as_recovery; then
  pass "a minute in the play-test keeps the edit in the recovery file, before the kill"
else
  fail "no recovery file after 70 s in the play-test"
  sed 's/^/     game: /' "$work/timer.log"
fi
rm -f "$levels/timer.lvl.lock"  # the killed editor's; the next one would take it over anyway

# --- two editors on one level ---------------------------------------------------------------
level=01_wiese.lvl
lock="$levels/$level.lock"
recovery="$levels/$level.recovery"
level_sum() { md5sum <"$levels/$level" | cut -d' ' -f1; }

# A killed editor keeps its edit.
start_editor killed.log --edit "$level" || exit 1
game_pid=$started_pid
press 1
sleep 0.2
click_at $((12 * 32 + 16)) $((14 * 32 + 16))
end_with TERM "$game_pid"
game_pid=""
check "a killed editor keeps its edit" "$(grep -c "kept in ./data/levels/$level.recovery" "$work/killed.log")" "1"
kept_sum=$(md5sum <"$recovery")

# Editor A opens the level: the recovery dialog is up, and A holds the lock.
start_editor a.log --edit "$level" || exit 1
game_pid=$started_pid
check "editor A holds the level's lock" "$(cat "$lock" 2>/dev/null)" "$game_pid"

# Editor B opens it too: told so, no dialog (Escape leaves at once), the file left alone.
start_editor b.log --edit "$level" || exit 1
other_pid=$started_pid
press Escape
wait_gone "$other_pid" 10
check "editor B, offered nothing, leaves on Escape with code 0" "$ended_code" "0"
other_pid=""
check "editor B is told that A has the level open" \
  "$(grep -c "$level: open in another editor (process $game_pid)" "$work/b.log")" "1" || cat "$work/b.log"
check "A's recovery file is left as it was" "$(md5sum <"$recovery")" "$kept_sum"
check "A still holds the lock" "$(cat "$lock" 2>/dev/null)" "$game_pid"

# Editor B again: an edit, saved over the level A has open.
before_b=$(level_sum)
start_editor b2.log --edit "$level" || exit 1
other_pid=$started_pid
press 2
sleep 0.2
click_at $((20 * 32 + 16)) $((16 * 32 + 16))
b_saved() { [ "$(level_sum)" != "$before_b" ]; }
xdotool key ctrl+s
wait_for "editor B's save" 5 b_saved && pass "editor B saves its edit"
b_sum=$(level_sum)
press Escape
wait_gone "$other_pid" 10
check "editor B leaves saved with code 0" "$ended_code" "0"
other_pid=""
check "B's save leaves A's recovery file alone" "$(md5sum <"$recovery")" "$kept_sum"

# Editor A drops the kept edit (VERWERFEN: x 512..742, y 370..400), edits and saves: the
# level changed on disk since A opened it, so the first save is refused, the second writes.
focus_process "$game_pid"
click_at 600 385
press 1
sleep 0.2
click_at $((22 * 32 + 16)) $((5 * 32 + 16))
xdotool key ctrl+s
a_refused() { grep -q "$level: not saved, the file changed on disk since it was opened" "$work/a.log"; }
wait_for "editor A's save to be refused" 5 a_refused && pass "editor A's save over B's is refused and said"
check "the level is still B's" "$(level_sum)" "$b_sum"
sleep 0.5
a_saved() { [ "$(level_sum)" != "$b_sum" ]; }
xdotool key ctrl+s
wait_for "editor A's second save" 5 a_saved && pass "a second Ctrl+S writes A's level over B's"
press Escape
wait_exit 10
check "editor A leaves saved with code 0" "$exit_code" "0" || sed 's/^/     game: /' "$work/a.log"
check "the lock goes with A" "$([ -e "$lock" ] && echo there)" ""
check "A's VERWERFEN removed the recovery file" "$([ -e "$recovery" ] && echo there)" ""

# --- the installed data, without HOME ----------------------------------------------------
prefix="$work/install"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || { fail "cmake --install"; cat "$work/install.log"; }
installed="$prefix/share/tromml"
installed_files() { (cd "$installed" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N | md5sum); }
before_installed=$(installed_files)
# Only the display, and what the checks set for SDL and the sanitizers, go along.
kept_env=()
for name in $(compgen -e); do
  case "$name" in SDL_* | ASAN_OPTIONS | LSAN_OPTIONS | UBSAN_OPTIONS) kept_env+=("$name=${!name}") ;; esac
done
launch() { cd / && exec env -i PATH=/usr/bin:/bin "DISPLAY=$DISPLAY" "${kept_env[@]}" "$prefix/bin/tromml" "$@"; }
start_editor installed.log --edit "$level" || exit 1
game_pid=$started_pid
press 1
sleep 0.2
click_at $((12 * 32 + 16)) $((14 * 32 + 16))
xdotool key ctrl+s
sleep 1
press Escape  # the leave dialog: the edit is unsaved
sleep 0.5
end_with TERM "$game_pid"
game_pid=""
check "the installed game told to quit ends with code 0" "$ended_code" "0" || cat "$work/installed.log"
check "nothing of the installed data changed, and nothing was made there" "$(installed_files)" "$before_installed"
for said in "./data/levels/$level: the installed data is never written: no save, no recovery file, no lock" \
  "./data/levels/$level: not saved, the installed data is never written" \
  "unsaved edits of $level not kept: the installed data is never written"; do
  check "it says: $said" "$(grep -cF "tromml: $said" "$work/installed.log")" "1" || cat "$work/installed.log"
done

[ "$failures" -eq 0 ]
