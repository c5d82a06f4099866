#!/usr/bin/env bash
# Two builds of the Debian package from two clones of the tree give the same bytes. The
# clones lie in different folders (under parents of mode 700, as a private build would), and
# the second differs in everything a build must not depend on: its folder and the length of
# its path, the times of its files (an hour later than the first's), the time zone, the
# locale, the umask and the number of jobs. Each clone is the tree as it stands: its last commit with the
# changes not yet committed laid over it. Each runs `make package`, which builds only what
# the package holds.
#
# The first clone's runtime folder (where `make play` plays) is used in between as a player
# would: a level changed, a recovery, a save and a recording left there. None of it may
# reach the package, and the build must leave it all in place.
#
#   check_reproducible.sh SOURCE_DIR [JOBS]    (the first build's jobs; the second's one fewer)
#
# Run by ctest (tests/CMakeLists.txt).
set -u

source=$(realpath "${1:?usage: check_reproducible.sh SOURCE_DIR [JOBS]}")
jobs=${2:-4}
. "$(dirname "$0")/../support/checks.sh"
require() { command -v "$1" >/dev/null || { echo "missing tool: $1"; exit 1; }; }
for tool in git make cmake ninja cpack dpkg-deb ar sha256sum tar; do require "$tool"; done
# A tree unpacked from an archive has no history to clone (ctest counts the code 77 as skipped).
git -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1 || { echo "$source is no git clone: nothing to clone"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tromml-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/first" "$work/second" "$work/second/a-longer-folder"
first="$work/first/tromml"
second="$work/second/a-longer-folder/tromml"

clone() {  # clone DIR: the tree as it stands, in DIR
  git clone -q "$source" "$1" || return 1
  git -C "$source" diff --binary HEAD >"$work/changes.diff" || return 1
  if [ -s "$work/changes.diff" ]; then git -C "$1" apply --binary "$work/changes.diff" || return 1; fi
  (cd "$source" && git ls-files -z --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$1"
}
# package DIR JOBS [ENV...]: `make package` in DIR with that many jobs and that environment,
# its log in DIR.log; SOURCE_DATE_EPOCH is the build's own to find, and nothing of a make
# around the suite (its BUILD_DIR, its jobs) reaches it.
package() {
  local dir=$1 jobs=$2
  shift 2
  (cd "$dir" && env -u SOURCE_DATE_EPOCH -u MAKEFLAGS -u MFLAGS -u MAKELEVEL "$@" make package "JOBS=$jobs") >"$dir.log" 2>&1 ||
    { fail "make package in $dir"; tail -n 30 "$dir.log"; return 1; }
}
deb_of() { echo "$1/build/release/tromml_$(sed -n 's/^project(tromml VERSION \([0-9.]*\).*/\1/p' \
  "$1/CMakeLists.txt")_$(dpkg --print-architecture).deb"; }

if ! clone "$first" || ! clone "$second"; then
  fail "cannot clone $source"
  exit 1
fi
find "$first" -exec touch -h -d "-1 hour" {} +

started=$SECONDS
(umask 022 && package "$first" "$jobs" TZ=UTC0 LC_ALL=C) || exit 1

# A player's files in the first clone's runtime folder, then the package made again.
runtime="$first/build/release/runtime"
echo "changed by a player" >>"$runtime/data/levels/levellist.txt"
echo "unsaved edits" >"$runtime/data/levels/01_wiese.lvl.recovery"
cp "$runtime/data/levels/01_wiese.lvl" "$runtime/data/levels/mein_level.lvl"
echo "a recording" >"$runtime/played.rec"
left=(data/levels/01_wiese.lvl.recovery data/levels/mein_level.lvl played.rec)
rm -f "$(deb_of "$first")"
(umask 022 && package "$first" "$jobs" TZ=UTC0 LC_ALL=C) || exit 1

(umask 077 && package "$second" "$((jobs > 1 ? jobs - 1 : 1))" TZ=XYZ-13 LC_ALL=C.UTF-8 LANG=C.UTF-8) || exit 1
echo "     two package builds: $((SECONDS - started)) s"

a=$(deb_of "$first")
b=$(deb_of "$second")
sum_a=$(sha256sum "$a" | cut -d' ' -f1)
sum_b=$(sha256sum "$b" | cut -d' ' -f1)
echo "     $sum_a  $a"
echo "     $sum_b  $b"
if ! check "the two packages are the same bytes" "$sum_a" "$sum_b"; then
  for side in a b; do
    deb=${!side}
    dpkg-deb -R "$deb" "$work/unpacked-$side"
    { ar tv "$deb"; ar p "$deb" control.tar.gz | tar -tvz --full-time
      dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time; } >"$work/list-$side"
  done
  diff -r "$work/unpacked-a" "$work/unpacked-b" | head -n 20
  diff "$work/list-a" "$work/list-b" | head -n 20
fi

dpkg-deb --fsys-tarfile "$a" | tar -t >"$work/contents"
for file in "${left[@]}"; do
  name=$(basename "$file")
  check "$file left in the runtime folder is not in the package" "$(grep -F "/$name" "$work/contents")" ""
  if [ -f "$runtime/$file" ]; then pass "and the build left it in place"; else fail "the build removed $file"; fi
done
check "the level list changed in the runtime folder is not in the package" \
  "$(dpkg-deb --fsys-tarfile "$a" | tar -xO ./usr/share/games/tromml/data/levels/levellist.txt |
    grep -c 'changed by a player')" "0"
check "and the build left the change in place" "$(tail -n 1 "$runtime/data/levels/levellist.txt")" \
  "changed by a player"

commit_time=$(git -C "$first" log -1 --format=%ct)
check "every file of the package carries the last commit's time" \
  "$(dpkg-deb --fsys-tarfile "$a" | TZ=UTC0 tar -tv --full-time | awk '{ print $4 " " $5 }' | sort -u)" \
  "$(TZ=UTC0 date -d "@$commit_time" '+%Y-%m-%d %H:%M:%S')"

for side in first second; do
  dir=${!side}
  mkdir -p "$work/root-$side"
  dpkg-deb -x "$(deb_of "$dir")" "$work/root-$side"
  check "the $side package names no folder of its build" "$(grep -rl -F "$dir" "$work/root-$side")" ""
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
