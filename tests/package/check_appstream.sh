#!/usr/bin/env bash
# The package's AppStream data, which software centres list the game by: the package's files
# laid out by `cmake --install --component deb` into a temporary root, judged there by
# appstreamcli (the metadata with the desktop entry it names, offline: the screenshots' web
# addresses are not fetched), and what the metadata names checked against the tree: the
# program it provides, the file type, and each screenshot one of the README's pictures.
#
#   check_appstream.sh BUILD_DIR SOURCE_DIR
#
# Run by ctest (tests/CMakeLists.txt).
set -u

build_dir=$(realpath "${1:?usage: check_appstream.sh BUILD_DIR SOURCE_DIR}")
source_dir=$(realpath "${2:?usage: check_appstream.sh BUILD_DIR SOURCE_DIR}")
. "$(dirname "$0")/../support/checks.sh"
command -v appstreamcli >/dev/null || { echo "missing tool: appstreamcli"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tromml-appstream-XXXXXX")
trap 'rm -rf "$work"' EXIT
root="$work/root"
DESTDIR="$root" cmake --install "$build_dir" --component deb --prefix /usr >"$work/install.log" 2>&1 ||
  { fail "cmake --install --component deb"; cat "$work/install.log"; exit 1; }

metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
check "the package holds one AppStream file" "$(echo "$metainfo" | grep -c .)" "1"
[ -f "$metainfo" ] || exit 1

appstreamcli validate-tree --no-net --pedantic --explain "$root" >"$work/validate.log" 2>&1
status=$?
sed 's/^/     appstreamcli: /' "$work/validate.log"
check "appstreamcli validates the package's AppStream data and its desktop entry" "$status" "0"

# values TAG: the text of every <TAG> of the metadata, one a line
values() { grep -o "<$1\( [^>]*\)\?>[^<]*</$1>" "$metainfo" | sed 's/<[^>]*>//g'; }

check "the file is named after the component" "$(basename "$metainfo")" "$(values id).metainfo.xml"
check "it names the desktop entry" "$(values launchable)" "tromml.desktop"
for binary in $(values binary); do
  if [ -x "$root/usr/games/$binary" ]; then pass "it provides /usr/games/$binary"; else fail "no /usr/games/$binary"; fi
done
for type in $(values mediatype); do
  if grep -q "<mime-type type=\"$type\"" "$root"/usr/share/mime/packages/*.xml; then
    pass "it provides the file type $type"
  else
    fail "no file type $type among the package's"
  fi
done
check "it has a content rating" "$(grep -c '<content_rating type="oars-1.1">' "$metainfo")" "1"
check "it names the release of the package's version" \
  "$(grep -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)" \
  "$(sed -n 's/^project(tromml VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"

homepage=$(values url)
shots=$(values image)
check "it shows screenshots" "$([ -n "$shots" ] && echo yes)" "yes"
for shot in $shots; do
  name=${shot#"${homepage}screenshots/"}
  if [ "$name" != "$shot" ] && [ -f "$source_dir/docs/screenshots/$name" ]; then
    pass "screenshot $name is one of the README's pictures below the home page"
  else
    fail "screenshot $shot is not docs/screenshots/NAME below $homepage"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
