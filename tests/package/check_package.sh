#!/usr/bin/env bash
# The Debian package of a build: made with CPack into a temporary folder, judged by lintian
# (no errors allowed; warnings are printed), unpacked into a temporary root, and the unpacked
# game started through its launcher in a private Xvfb by a player who cannot write the
# unpacked files: it must show the main menu and quit with Escape, exit code 0.
#
#   check_package.sh BUILD_DIR
#
# Run by ctest (tests/CMakeLists.txt). Every wait has a timeout; the trap stops the game and
# the X server by their process ids.
set -u

build_dir=$(realpath "${1:?usage: check_package.sh BUILD_DIR}")
. "$(dirname "$0")/../../scripts/xvfb.sh"
require_tools cpack dpkg-deb lintian Xvfb xdotool xwininfo import convert

work=$(mktemp -d "${TMPDIR:-/tmp}/tromml-package-XXXXXX")
game_pid=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  stop_xvfb
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../support/checks.sh"

# --- building and judging the package --------------------------------------------------------

version=$(awk -F'"' '/^set\(CPACK_PACKAGE_VERSION / { print $2 }' "$build_dir/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb="$work/out/tromml_${version}_${arch}.deb"
if (cd "$build_dir" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 && [ -f "$deb" ]; then
  pass "cpack builds $(basename "$deb")"
else
  fail "cpack made no $(basename "$deb")"; cat "$work/cpack.log"; exit 1
fi

field() { dpkg-deb --field "$deb" "$1"; }
check "package name" "$(field Package)" "tromml"
check "section" "$(field Section)" "games"
depends=$(field Depends)
echo "     Depends: $depends"
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libpng16-16 libjpeg62-turbo \
  libtiff6 libc6 fonts-liberation; do
  case ", $depends," in
    *", $needed "* | *", $needed,"*) pass "depends on $needed" ;;
    *) fail "no dependency on $needed" ;;
  esac
done

# lintian exits non-zero on errors only; what else it says is shown.
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
sed 's/^/     lintian: /' "$work/lintian.log"
check "lintian reports no error" "$lintian_status" "0"

# --- its contents ------------------------------------------------------------------------------

root="$work/root"
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb cannot unpack the package"; exit 1; }
for file in usr/games/tromml usr/lib/games/tromml/tromml; do
  [ -x "$root/$file" ] && pass "/$file is a program" || fail "no program /$file"
done
for file in usr/share/games/tromml/gui.style usr/share/games/tromml/data/ressources.txt \
  usr/share/games/tromml/data/levels/levellist.txt usr/share/applications/tromml.desktop \
  usr/share/icons/hicolor/64x64/apps/tromml.png usr/share/man/man6/tromml.6.gz \
  usr/share/doc/tromml/copyright usr/share/doc/tromml/changelog.gz; do
  [ -f "$root/$file" ] && pass "/$file" || fail "no /$file"
done
check "every file of the package belongs to root" \
  "$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '$2 != "root/root"' | head -n 3)" ""

# --- the unpacked game, played by someone who cannot write it ------------------------------------

window_id() {  # window_id TITLE
  xwininfo -root -tree | awk -v title="\"$1\":" 'index($0, title) { print $1; exit }'
}

menu_shown() {  # true once the fill of "F1 NEW GAME" shows, within 20 s
  local i
  for i in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || return 1
    import -window root "$work/screen.png" 2>/dev/null &&
      [ "$(convert "$work/screen.png" -crop 1x1+405+205 +repage -depth 8 txt:- |
        awk 'NR == 2 { c = $2; gsub(/[()]/, "", c); print c }')" = "46,74,38" ] && return 0
    sleep 0.2
  done
  return 1
}

start_xvfb 1024x768 || { echo "cannot start Xvfb"; exit 1; }
player="$work/player"
mkdir -p "$player"
chmod 755 "$work"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$player"
  as_player=(runuser -u nobody --)
else
  chmod -R a-w "$root"
fi
if "${as_player[@]}" touch "$root/usr/share/games/tromml/gui.style" 2>/dev/null; then
  fail "the player can write the unpacked game"
else
  pass "the player cannot write the unpacked game"
fi

(cd / && exec "${as_player[@]}" env "DISPLAY=$DISPLAY" "HOME=$player" "XDG_DATA_HOME=$player/data" \
  "$root/usr/games/tromml") >"$work/game.log" 2>&1 &
game_pid=$!
if menu_shown; then
  pass "the unpacked game shows the main menu"
  [ -f "$player/data/tromml/gui.style" ] && pass "it plays from the player's copy of its data" ||
    fail "no copy of the data in $player/data/tromml"
  xdotool windowfocus "$(window_id "Tromml 1.0")" 2>/dev/null
  xdotool keydown Escape
  sleep 0.15
  xdotool keyup Escape
  exit_code=running
  for _ in $(seq 150); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      exit_code=$?
      game_pid=""
      break
    fi
    sleep 0.1
  done
  check "Escape quits the unpacked game with exit code 0" "$exit_code" "0"
else
  fail "the unpacked game shows no main menu"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the game said:"
  cat "$work/game.log"
  exit 1
fi
echo "all checks passed"
