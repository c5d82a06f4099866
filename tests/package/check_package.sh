#!/usr/bin/env bash
# The Debian package of a build: made with CPack into a temporary folder, judged by lintian
# (no error and no warning allowed; what it only notes is printed), installed into and
# removed from a private root by dpkg, unpacked into a temporary root, and the unpacked
# game started through its launcher in a private Xvfb by a player who cannot write the
# unpacked files: it must show the main menu and quit with Escape, exit code 0.
#
#   check_package.sh BUILD_DIR
#
# Run by ctest (tests/CMakeLists.txt). Every wait has a timeout; the trap stops the game and
# the X server by their process ids.
set -u

build_dir=$(realpath "${1:?usage: check_package.sh BUILD_DIR}")
. "$(dirname "$0")/../../scripts/real_game.sh"
require_tools cpack dpkg dpkg-deb lintian Xvfb xdotool xwininfo import convert
real_game_workspace package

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

# lintian fails on errors and warnings; what it notes besides is shown.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
sed 's/^/     lintian: /' "$work/lintian.log"
check "lintian reports no error and no warning" "$lintian_status" "0"

# --- its contents ------------------------------------------------------------------------------

root="$work/root"
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb cannot unpack the package"; exit 1; }
for file in usr/games/tromml usr/lib/games/tromml/tromml; do
  if [ -x "$root/$file" ]; then pass "/$file is a program"; else fail "no program /$file"; fi
done
for file in usr/share/games/tromml/gui.style usr/share/games/tromml/data/ressources.txt \
  usr/share/games/tromml/data/levels/levellist.txt usr/share/applications/tromml.desktop \
  usr/share/icons/hicolor/64x64/apps/tromml.png usr/share/man/man6/tromml.6.gz usr/share/mime/packages/tromml.xml \
  usr/share/metainfo/org.example.tromml.metainfo.xml usr/share/doc/tromml/copyright usr/share/doc/tromml/changelog.gz; do
  if [ -f "$root/$file" ]; then pass "/$file"; else fail "no /$file"; fi
done
desktop="$root/usr/share/applications/tromml.desktop"
check "the desktop entry opens a file" "$(grep '^Exec=' "$desktop")" "Exec=tromml %f"
check "the desktop entry takes shared levels" "$(grep '^MimeType=' "$desktop")" "MimeType=application/x-tromml-level;"
check "the file type is *.tromml" \
  "$(grep -o '<mime-type type="[^"]*"\|<glob pattern="[^"]*"' "$root/usr/share/mime/packages/tromml.xml" | tr '\n' ' ')" \
  '<mime-type type="application/x-tromml-level" <glob pattern="*.tromml" '
check "every file of the package belongs to root" \
  "$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '$2 != "root/root"' | head -n 3)" ""

# --- installed and removed by dpkg, in a root of its own -----------------------------------------
# The package holds no maintainer scripts, so dpkg runs none; the libraries it depends on are
# not in that root, hence --force-depends.
dpkg_root="$work/dpkg-root"
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates"
touch "$dpkg_root/var/lib/dpkg/status"
in_root() { dpkg --root="$dpkg_root" --force-not-root --force-depends "$@" >>"$work/dpkg.log" 2>&1; }
in_root --install "$deb"
check "dpkg installs the package" "$?" "0"
check "the installed data folder holds the package's files and nothing else" \
  "$(cd "$dpkg_root" && find usr/share/games/tromml -type f | sort)" \
  "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(usr/share/games/tromml/.*[^/]\)$|\1|p' | sort)"
in_root --remove tromml
check "dpkg removes the package" "$?" "0"
check "and leaves nothing of it behind" "$(cd "$dpkg_root" && find usr -mindepth 1 2>/dev/null | head -n 3)" ""
grep -i 'warning' "$work/dpkg.log" | grep -v 'dependency problems' | sed 's/^/     dpkg: /'

# --- the unpacked game, played by someone who cannot write it ------------------------------------

menu_shown() {  # menu_shown [FILL]: true once the fill of "F1 NEW GAME" shows, within 20 s
  local i fill=${1:-46,74,38}
  for i in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || return 1
    import -window root "$work/screen.png" 2>/dev/null &&
      [ "$(convert "$work/screen.png" -crop 1x1+405+205 +repage -depth 8 txt:- |
        awk 'NR == 2 { c = $2; gsub(/[()]/, "", c); print c }')" = "$fill" ] && return 0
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

launcher="$root/usr/games/tromml"
launcher_data="$root/usr/games/../share/games/tromml"  # the installed data as the launcher names it
installed="$root/usr/share/games/tromml"
mine="$player/data/tromml"  # the player's folder

# The player's own style sheet, made with another button fill ($BBGGRR 123456: 86,52,18).
"${as_player[@]}" mkdir -p "$mine"
# shellcheck disable=SC2016  # $123456 is the style sheet's colour, not a variable
sed 's/^background .*/background $123456/' "$installed/gui.style" >"$work/gui.style"
"${as_player[@]}" cp "$work/gui.style" "$mine/gui.style"
player_fill="86,52,18"

as_player_at() {  # as_player_at HOME [ENV...] -- ARGS...: the launcher run by the player from /
  local home=$1
  shift
  local environment=()
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  (cd / && exec "${as_player[@]}" env -i PATH=/usr/bin:/bin "HOME=$home" SDL_AUDIODRIVER=dummy "${environment[@]}" \
    "$launcher" "$@")
}

(cd / && exec "${as_player[@]}" env "DISPLAY=$DISPLAY" "HOME=$player" "XDG_DATA_HOME=$player/data" \
  "$launcher" --window --record "$player/short.rec") >"$work/game.log" 2>&1 &
game_pid=$!
if menu_shown "$player_fill"; then
  pass "the unpacked game shows the main menu in the colours of the player's own style sheet"
  check "the player's folder holds only the player's file" "$(cd "$mine" && find . -type f | sort | tr '\n' ' ')" \
    "./gui.style "
  focus_window "Tromml 1.0"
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

# --- the player's folder over the installed data ------------------------------------------------
# Each case runs the launcher as the player, mostly with --replay of the game just recorded:
# the whole game without a window, reading and creating its files, in a second.
replay=(--replay "$player/short.rec")
# replay_as_player WHAT HOME [ENV...]: that replay by the player with that HOME ends with code
# 0; what it said on stderr is left in $work/err.log
replay_as_player() {
  local what=$1 home=$2
  shift 2
  as_player_at "$home" "$@" -- "${replay[@]}" >/dev/null 2>"$work/err.log"
  check "$what ends with code 0" "$?" "0"
}
if [ -s "$player/short.rec" ]; then pass "the game recorded its play"; else fail "no recording $player/short.rec"; fi

# A package update: newer installed data, a new file among it. The player's file stays, the
# new one is read from the installed folder.
chmod -R u+w "$installed"
echo "; installed later" >>"$installed/gui.style"
touch -d "+1 minute" "$installed/gui.style"
cp "$installed/data/levels/levellist.txt" "$installed/data/levels/new.txt"
check "the launcher passes its arguments on" "$(as_player_at "$player" "XDG_DATA_HOME=$player/data" -- --version)" \
  "Tromml 1.0"
replay_as_player "a replay from the player's folder" "$player" "XDG_DATA_HOME=$player/data"
check "it says nothing on stderr" "$(cat "$work/err.log")" ""
check "an update leaves the player's style sheet alone" "$(cmp -s "$work/gui.style" "$mine/gui.style" && echo same)" \
  "same"
check "and copies nothing into the player's folder" "$(cd "$mine" && find . -type f | sort | tr '\n' ' ')" \
  "./gui.style "

# Old players' folders: a copy of all the installed data made by the launcher of old, stamped;
# afterwards the player changed a level. Only the untouched copies go.
old="$work/old"
mkdir -p "$old/data"
cp -R "$installed/." "$old/data/tromml/"
find "$old/data/tromml" -type f -exec touch -d "-1 hour" {} +
touch -d "-30 minutes" "$old/data/tromml/.installed-copy"
echo "changed by the player" >>"$old/data/tromml/data/levels/levellist.txt"
[ "$(id -u)" -eq 0 ] && chown -R nobody "$old"
replay_as_player "a replay in an old copy" "$old" "XDG_DATA_HOME=$old/data"
check "of an old copy only the file the player changed stays" \
  "$(cd "$old/data/tromml" && find . -type f | sort | tr '\n' ' ')" "./data/levels/levellist.txt "

# Links: the player's folder a link to the player's documents, and a style sheet that is a
# link to the diary. Neither is written; the first is not used at all.
linked="$work/linked"
mkdir -p "$linked/Documents" "$linked/.local/share" "$linked/share/tromml"
echo "my letter" >"$linked/Documents/gui.style"
echo "dear diary" >"$linked/diary.txt"
ln -s ../../Documents "$linked/.local/share/tromml"
ln -s ../../diary.txt "$linked/share/tromml/gui.style"
[ "$(id -u)" -eq 0 ] && chown -R -h nobody "$linked"
replay_as_player "a replay with the player's folder a link" "$linked"
check "it says the link is not used" "$(cat "$work/err.log")" \
  "tromml: $linked/.local/share/tromml is a symbolic link, not used; playing from $launcher_data"
check "the documents are untouched" "$(ls "$linked/Documents"; cat "$linked/Documents/gui.style")" "gui.style
my letter"
replay_as_player "a replay with the style sheet a link to the diary" "$linked" "XDG_DATA_HOME=$linked/share"
check "the diary is untouched" "$(cat "$linked/diary.txt")" "dear diary"

# No HOME (root's cron, env -i): no player's folder, the installed data, one line.
output=$(cd / && "${as_player[@]}" env -i PATH=/usr/bin:/bin "$launcher" --version 2>"$work/err.log")
check "without HOME the game still starts" "$output" "Tromml 1.0"
check "without HOME it says so in one line" "$(cat "$work/err.log")" \
  "tromml: no HOME, so no folder of the player's; playing from $launcher_data"
check "without HOME nothing is made under /nonexistent" "$(ls -d /nonexistent 2>/dev/null)" ""

# A shared level's file alone, as the desktop hands it over, is played as --play plays it: a
# damaged one is refused in one line naming it, with exit code 2, before any window opens.
printf 'https://example.org/#level=AQ\n' >"$work/broken.tromml"
chmod 644 "$work/broken.tromml"
as_player_at "$player" "XDG_DATA_HOME=$player/data" -- "$work/broken.tromml" >/dev/null 2>"$work/err.log"
check "a shared level's file alone is played, and a damaged one refused with code 2" "$?" "2"
check "in one line" "$(cat "$work/err.log")" "tromml: --play: $work/broken.tromml: the share code is damaged (cut short or altered)"
as_player_at "$player" "XDG_DATA_HOME=$player/data" -- "$work/broken.tromml" "$work/wiese.tromml" >/dev/null 2>"$work/err.log"
check "two shared levels' files at once are refused with code 2" "$?" "2"
check "saying only one level can be played at a time" "$(cat "$work/err.log")" \
  "tromml: only one level can be played at a time ($work/broken.tromml and $work/wiese.tromml)"

# A relative XDG_DATA_HOME is ignored: the folder under HOME is used.
relative="$work/relative"
mkdir -p "$relative/home" "$relative/cwd"
[ "$(id -u)" -eq 0 ] && chown -R nobody "$relative"
(cd "$relative/cwd" && "${as_player[@]}" env -i PATH=/usr/bin:/bin "HOME=$relative/home" XDG_DATA_HOME=rel/share \
  "$launcher" --version >/dev/null 2>&1)
check "a relative XDG_DATA_HOME makes nothing in the working folder" "$(ls -A "$relative/cwd")" ""
check "the folder under HOME is used instead" "$([ -d "$relative/home/.local/share/tromml" ] && echo yes)" "yes"

# Five first starts at once on an empty HOME: all play normally.
fresh="$work/fresh"
mkdir -p "$fresh"
[ "$(id -u)" -eq 0 ] && chown nobody "$fresh"
pids=()
for i in 1 2 3 4 5; do
  as_player_at "$fresh" -- "${replay[@]}" >/dev/null 2>"$work/err$i.log" &
  pids+=($!)
done
codes=""
for pid in "${pids[@]}"; do
  wait "$pid"
  codes+="$? "
done
check "five first starts at once all end with code 0" "$codes" "0 0 0 0 0 "
check "and none says anything on stderr" "$(cat "$work"/err[1-5].log)" ""

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the game said:"
  cat "$work/game.log"
  exit 1
fi
echo "all checks passed"
