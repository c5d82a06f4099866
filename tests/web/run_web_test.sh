#!/bin/sh
# The web page in headless chromium against a server on 127.0.0.1 that this script starts
# and stops (page_test.js does the checking), the recordings compared both ways: one made
# on the desktop replays in the page to the end state the desktop prints, and the one
# played in the page replays on the desktop to the end state the page printed; an editing
# session recorded on the desktop replays in the page without touching the player's files; a
# challenge made on the desktop races in the page with the ghost frame for frame where the
# desktop shows it, the race won there gives a link the desktop's --play races, and a forged
# one is refused as on the desktop; then the page's journeys in chromium, Firefox ESR and WebKitGTK (engines_test.js; WebKit's
# browser in a private X server with a window manager, which this script starts and stops).
#
#   run_web_test.sh WEB_DIR RELEASE_DIR
#
# WEB_DIR is the page `make web` built; RELEASE_DIR the desktop build (tromml, its runtime
# folder, levelc, tests/web_recording, tests/web_editing_recording and the race's tools,
# tests/web_race_*). The drivers (puppeteer-core, selenium-webdriver) are installed from
# package-lock.json into RELEASE_DIR/../web-test once.
# TROMML_ENGINES names the engines of the journeys (default: "chromium firefox webkit").
# Exit code 0 when every check passed.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
web_dir=$(cd "$1" && pwd)
release_dir=$(cd "$2" && pwd)
modules_dir=$(dirname "$release_dir")/web-test
start=$(date +%s)

for tool in node npm python3 chromium firefox-esr WebKitWebDriver Xvfb xwininfo openbox; do
  command -v "$tool" >/dev/null || { echo "run_web_test: $tool is missing (make web-toolchain)"; exit 1; }
done
. "$here/../../scripts/xvfb.sh"
if [ ! -f "$web_dir/index.html" ] || [ ! -f "$web_dir/tromml.wasm" ]; then echo "run_web_test: no page in $web_dir"; exit 1; fi
# What the page shares with the game, for the checks (game_constants.js in this folder).
TROMML_GAME_CONSTANTS=$(cd "$web_dir" && pwd)/game_constants.js
export TROMML_GAME_CONSTANTS

# The driver, from the lock file; again only when the lock file changed.
mkdir -p "$modules_dir"
if ! cmp -s "$here/package-lock.json" "$modules_dir/package-lock.json" || [ ! -d "$modules_dir/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$modules_dir/"
  (cd "$modules_dir" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tromml-web-XXXXXX")
server_pid=""
window_manager_pid=""
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  [ -n "$window_manager_pid" ] && kill "$window_manager_pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The desktop's side: its first menu frame, a recording along level 1's route, and the end
# state the desktop's --replay prints for it (timed, for the page's figure).
cp -R "$release_dir/runtime" "$work/desktop-data"
(cd "$work/desktop-data" && "$release_dir/tests/web_recording" "$work/desktop.rec" "$work/menu.ppm" >"$work/recorded-end.txt")
cp -R "$release_dir/runtime" "$work/replay-data"
best_ms=""
for _ in 1 2 3; do
  replay_start=$(date +%s%N)
  "$release_dir/tromml" --data "$work/replay-data" --replay "$work/desktop.rec" >"$work/desktop-end.txt"
  replay_ms=$((($(date +%s%N) - replay_start) / 1000000))
  if [ -z "$best_ms" ] || [ "$replay_ms" -lt "$best_ms" ]; then best_ms=$replay_ms; fi
done
if ! cmp -s "$work/recorded-end.txt" "$work/desktop-end.txt"; then
  echo "FAIL the desktop's replay ends where its recording did"
  diff "$work/recorded-end.txt" "$work/desktop-end.txt" || true
  exit 1
fi
# An editing session recorded on the desktop (a new level painted and saved), and the end
# state its replay prints.
cp -R "$release_dir/runtime" "$work/editing-data"
(cd "$work/editing-data" && "$release_dir/tests/web_editing_recording" "$work/editing.rec" >"$work/editing-end.txt")
# A shared level's link: the first level's code as --share prints it, and the frames the
# desktop shows for it once the banner is gone.
"$release_dir/tromml" --data "$release_dir/runtime" --share 01_wiese.lvl >"$work/shared.code"
(cd "$work/desktop-data" && "$release_dir/tests/web_shared_frames" "$(cat "$work/shared.code")" "$work/shared" \
  >"$work/shared-frames.txt")
# A race: the level of race_level.map (one turn right takes every coin) won on the desktop in
# a race alone and recorded; the real program's replay of it prints the challenge the page
# races. And a forged challenge, that run with level 1, with why the desktop refuses it.
cp -R "$release_dir/runtime" "$work/race-data"
"$release_dir/tools/levelc" compile "$here/race_level.map" "$work/race-data/data/levels/gerade.lvl" >/dev/null
race_level=$("$release_dir/tromml" --data "$work/race-data" --share gerade.lvl)
race_route=$("$release_dir/tools/levelc" route "$here/race_level.map")
(cd "$work/race-data" && "$release_dir/tests/web_race_recording" "$race_level" "$race_route" "$work/race-alone.rec")
"$release_dir/tromml" --data "$work/race-data" --replay "$work/race-alone.rec" >"$work/race-alone.txt"
awk '/^Deine Zeit:/ { getline; print; exit }' "$work/race-alone.txt" >"$work/race.code"
(cd "$work/race-data" && "$release_dir/tests/web_forged_challenge" "$(cat "$work/race.code")" \
  "$(cat "$work/shared.code")" >"$work/forged.txt")
sed -n 1p "$work/forged.txt" >"$work/forged.code"
sed -n 2p "$work/forged.txt" >"$work/forged.reason"
frames=$(awk '/^frames:/ { print $2 }' "$work/desktop-end.txt")
echo "FIGURE desktop replay of $frames frames (whole process, best of 3): $best_ms ms"

# The whole download as a web server would send it: the files, and the copies the build
# compressed beside them (a file without a copy is sent as it is).
raw=0
gzipped=0
brotli=0
for file in "$web_dir"/*; do
  case "$file" in *.br | *.gz) continue ;; esac
  [ -f "$file" ] || continue
  size=$(wc -c <"$file")
  raw=$((raw + size))
  if [ -f "$file.gz" ]; then gzipped=$((gzipped + $(wc -c <"$file.gz"))); else gzipped=$((gzipped + size)); fi
  if [ -f "$file.br" ]; then brotli=$((brotli + $(wc -c <"$file.br"))); else brotli=$((brotli + size)); fi
done
echo "FIGURE the page's files: $raw bytes, $gzipped bytes as gzip copies, $brotli bytes as brotli copies"

# A server for a copy of the page alone (the check changes its service worker to make a new
# version), on a free port of 127.0.0.1, sending the compressed copies as a web server set
# up as the README says does; its log has every answer (serve_page.py).
cp -Rp "$web_dir" "$work/site"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$here/serve_page.py" "$work/site" "$port" "$work/server.log" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 1 100); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

status=0
# The page names no folder of the machine it was built on.
physical_web_dir=$(cd "$web_dir" && pwd -P)
if grep -rlF -e "$web_dir" -e "$physical_web_dir" "$web_dir" >"$work/naming-files.txt"; then
  echo "FAIL the page's files name the folder they were built in: $(tr '\n' ' ' <"$work/naming-files.txt")"
  status=1
else
  echo "PASS the page's files name no folder of the build"
fi
node "$here/page_test.js" "http://127.0.0.1:$port/index.html" "$modules_dir" "$work" "$work/site" || status=1
node "$here/phone_test.js" "http://127.0.0.1:$port/index.html" "$modules_dir" "$work" || status=1

# A page frame against a desktop frame: the same recording replayed, best of 3 each.
page_ms=$(sed -n 's/^page replay of [0-9]* frames (best of 3): \([0-9.]*\) ms.*/\1/p' "$work/figures.txt" 2>/dev/null)
if [ -n "$page_ms" ] && [ "$best_ms" -gt 0 ]; then
  echo "FIGURE a page frame takes $(awk -v page="$page_ms" -v desktop="$best_ms" 'BEGIN { printf "%.2f", page / desktop }') times a desktop frame (the same replay of $frames frames)"
fi

# The page's recording on the desktop.
if [ -f "$work/page.rec" ]; then
  cp -R "$release_dir/runtime" "$work/page-data"
  if "$release_dir/tromml" --data "$work/page-data" --replay "$work/page.rec" >"$work/page-on-desktop.txt" &&
    cmp -s "$work/page-on-desktop.txt" "$work/page-replay.txt"; then
    echo "PASS the game played in the page replays on the desktop to the page's end state"
  else
    echo "FAIL the game played in the page replays on the desktop to the page's end state"
    diff "$work/page-replay.txt" "$work/page-on-desktop.txt" || true
    status=1
  fi
else
  echo "FAIL the page gave no recording of its game"
  status=1
fi

# The level made in the page's editor on the desktop: its file and level list, as the page
# saved them, share to the code the page downloaded.
if [ -f "$work/made.tromml" ]; then
  cp -R "$release_dir/runtime" "$work/made-data"
  cp "$work/made.lvl" "$work/made-data/data/levels/$(cat "$work/made.name")"
  cp "$work/made-list.txt" "$work/made-data/data/levels/levellist.txt"
  if "$release_dir/tromml" --data "$work/made-data" --share "$(cat "$work/made.name")" >"$work/made-on-desktop.code" &&
    cmp -s "$work/made-on-desktop.code" "$work/made.tromml"; then
    echo "PASS the level downloaded from the page is what --share gives for the file the page saved"
  else
    echo "FAIL the level downloaded from the page is what --share gives for the file the page saved"
    echo "page: $(cat "$work/made.tromml") desktop: $(cat "$work/made-on-desktop.code")"
    status=1
  fi
else
  echo "FAIL the page gave no level made in its editor"
  status=1
fi

# The page's race on the desktop: its recording replayed racing the same challenge, and the
# frames the page showed while the ghost ran against the desktop's at the same ticks.
if [ -f "$work/race-page.rec" ]; then
  # shellcheck disable=SC2046
  if (cd "$work/race-data" && "$release_dir/tests/web_race_frames" "$(cat "$work/race.code")" "$work/race-page.rec" \
    "$work/race-desktop" $(cat "$work/race-page-frames.txt")) >"$work/race-frames.txt"; then
    echo "PASS the page's race replays on the desktop racing the same challenge"
  else
    echo "FAIL the page's race replays on the desktop racing the same challenge"
    status=1
  fi
  same=0
  differing=""
  while read -r n; do
    if cmp -s "$work/race-page-$n.ppm" "$work/race-desktop-$n.ppm"; then same=$((same + 1)); else differing="$differing $n"; fi
  done <"$work/race-page-frames.txt"
  places=$(awk 'NF == 4 && $2 >= 0 { print $3 "," $4 }' "$work/race-frames.txt" | sort -u | wc -l)
  if [ -z "$differing" ] && [ "$same" -ge 10 ] && [ "$places" -ge 3 ]; then
    echo "PASS the page shows the ghost frame for frame where the desktop shows it ($same frames, the ghost at $places places)"
  else
    echo "FAIL the page shows the ghost frame for frame where the desktop shows it ($same frames alike, the ghost at $places places; differing:$differing)"
    status=1
  fi
  page_presented=$(cat "$work/race-page-presented.txt")
  desktop_presented=$(awk '/^presented / { print $2 }' "$work/race-frames.txt")
  if [ "$page_presented" = "$desktop_presented" ]; then
    echo "PASS the page's race and its replay on the desktop show as many frames ($page_presented)"
  else
    echo "FAIL the page's race and its replay on the desktop show as many frames (page $page_presented, desktop $desktop_presented)"
    status=1
  fi
else
  echo "FAIL the page gave no recording of its race"
  status=1
fi

# The link of the race won in the page: the desktop's --play races it (its run checked and
# taken), and ends cleanly when told to quit; its recording's replay ends in the race.
if [ -f "$work/race-page.link" ]; then
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$release_dir/tromml" --data "$work/race-data" --window \
    --play "$(cat "$work/race-page.link")" --record "$work/race-link.rec" >"$work/race-link.out" 2>"$work/race-link.err" &
  link_pid=$!
  sleep 5  # past its start: the quit signal is then the game's own quit
  kill -TERM "$link_pid"
  link_status=0
  wait "$link_pid" || link_status=$?
  "$release_dir/tromml" --data "$work/race-data" --replay "$work/race-link.rec" >"$work/race-link-replay.txt" 2>&1 || true
  if [ "$link_status" -eq 0 ] && ! grep -q "refused" "$work/race-link.err" &&
    grep -q "^screen state: race" "$work/race-link-replay.txt"; then
    echo "PASS the desktop's --play races the link of the race won in the page"
  else
    echo "FAIL the desktop's --play races the link of the race won in the page (exit code $link_status)"
    cat "$work/race-link.err" "$work/race-link-replay.txt"
    status=1
  fi
else
  echo "FAIL the page gave no link of a won race"
  status=1
fi

# The page's journeys in the three engines, one line a journey and engine.
if start_xvfb 1280x1024; then
  openbox >"$work/openbox.log" 2>&1 &
  window_manager_pid=$!
  # shellcheck disable=SC2086
  node "$here/engines_test.js" "$work/site" "$modules_dir" "$work" ${TROMML_ENGINES:-} || status=1
else
  echo "FAIL the engines' journeys: no X server for WebKit's browser"
  status=1
fi

echo "web page check: $(($(date +%s) - start)) s"
exit $status
