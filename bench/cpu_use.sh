#!/usr/bin/env bash
# What the real game costs the machine: starts the game under an X server of its own
# (Xvfb, 1024x768x24, on a free display), reads the game process's CPU time from
# /proc/PID/stat over a few seconds on the idle main menu, while the player walks in the
# first level, and idle in the level editor (on the first level, the pointer resting on
# it), and prints each as a share of one core.
#
#   bench/cpu_use.sh TROMML_BINARY RUNTIME_DIR [SECONDS]
#   e.g. bench/cpu_use.sh build/release/tromml build/release/runtime
#
# SECONDS (default 4) is the length of each measurement. Only the processes this script
# started are stopped, by their process ids.
set -u

binary=${1:?usage: cpu_use.sh TROMML_BINARY RUNTIME_DIR [SECONDS]}
runtime=${2:?usage: cpu_use.sh TROMML_BINARY RUNTIME_DIR [SECONDS]}
seconds=${3:-4}
binary=$(realpath "$binary")
runtime=$(realpath "$runtime")
. "$(dirname "$0")/../scripts/real_game.sh"
require_tools Xvfb xdotool xwininfo
real_game_workspace cpu

# The process's user + system time in clock ticks (fields 14 and 15 of /proc/PID/stat;
# the name in field 2 is in parentheses and may hold spaces, so count from after it).
cpu_ticks() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat"
}

# share_of_core LABEL: the game's CPU time over $seconds as a percentage of one core.
share_of_core() {
  local hz before after start end
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks)
  start=$(date +%s.%N)
  sleep "$seconds"
  after=$(cpu_ticks)
  end=$(date +%s.%N)
  awk -v label="$1" -v b="$before" -v a="$after" -v hz="$hz" -v s="$start" -v e="$end" \
    'BEGIN { printf "%-22s %6.1f %% of one core\n", label, 100 * (a - b) / hz / (e - s) }'
}

start_xvfb 1024x768 || { echo "cannot start Xvfb"; exit 1; }
cp -R "$runtime" "$work/game"
(cd "$work/game" && exec "$binary") >"$work/game.log" 2>&1 &
game_pid=$!

for _ in $(seq 200); do
  [ -n "$(window_id "Tromml 1.0")" ] && break
  kill -0 "$game_pid" 2>/dev/null || { echo "the game ended:"; cat "$work/game.log"; exit 1; }
  sleep 0.1
done
sleep 2  # the menu is up and settled

echo "CPU: $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo), $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
share_of_core "idle main menu"

# A new game; the level's start pause lasts 2.5 s; D walks right.
click_new_game
sleep 2.5
xdotool keydown d
sleep 0.15
xdotool keyup d
share_of_core "walking in level 1"

# The level editor, idle: nothing changes, so nothing should be drawn again.
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
first_level=$(awk -F' *= *' '/^map/ { print $2; exit }' "$work/game/data/levels/levellist.txt")
(cd "$work/game" && exec "$binary" --edit "$first_level") >"$work/game.log" 2>&1 &
game_pid=$!
for _ in $(seq 200); do
  xwininfo -root -tree | grep -q '"Tromml 1.0"' && break
  kill -0 "$game_pid" 2>/dev/null || { echo "the editor ended:"; cat "$work/game.log"; exit 1; }
  sleep 0.1
done
sleep 1
xdotool mousemove_relative -- -2000 -2000
sleep 0.2
xdotool mousemove_relative -- 500 400
sleep 2
share_of_core "idle level editor"
