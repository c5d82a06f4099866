#!/bin/sh
# The mirrored-constants check must catch what it is for: copies of the files it reads, each
# with one value changed away from the game's, each of which has to be reported.
#
# Usage: mirrored_constants_test.sh SOURCE_DIR
set -u
here=$(dirname "$0")
. "$here/../support/checks.sh"
root=${1:?usage: mirrored_constants_test.sh SOURCE_DIR}
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

fresh_copy() {
  rm -rf "$copy/tree"
  mkdir -p "$copy/tree/src/platform" "$copy/tree/web"
  cp "$root/CMakeLists.txt" "$copy/tree/"
  cp "$root/src/platform/platform.h" "$root/src/platform/types.h" "$copy/tree/src/platform/"
  cp "$root/web/index.html" "$root/web/manifest.webmanifest" "$copy/tree/web/"
}

fresh_copy
if "$here/mirrored_constants.sh" "$copy/tree" >/dev/null; then pass "the files as they are pass"; else fail "the files as they are pass"; fi

# file|sed expression that breaks it|the line the check must print
while IFS='|' read -r file change expected; do
  fresh_copy
  sed -i -E "$change" "$copy/tree/$file"
  report=$("$here/mirrored_constants.sh" "$copy/tree")
  status=$?
  check "$file changed by $change: the exit code" "$status" 1
  if printf '%s\n' "$report" | grep -qxF "$expected"; then pass "reports: $expected"; else fail "reports: $expected (got: $report)"; fi
done <<'CASES'
web/index.html|s/width="1024" height="768"/width="1024" height="760"/|web/index.html's canvas is "1024x760", the frame 1024x768
src/platform/platform.h|s/kScreenWidth = 1024;/kScreenWidth = 1280;/|web/index.html's canvas is "1024x768", the frame 1280x768
src/platform/platform.h|s/kScreenHeight = 768;/kScreenHeight = 24 * 32;/|the frame's size is not found in platform/platform.h
web/index.html|s/data-key="29 44"/data-key="29 45"/|web/index.html presses key 45, which platform/types.h does not name
web/index.html|s/class="up" data-key="17"/class="up" data-key="W"/|web/index.html has 1 key button(s) not written as scan codes
src/platform/types.h|s/inline constexpr int F6 = 64;/inline constexpr int F6 = 65;/|web/index.html presses key 64, which platform/types.h does not name
CMakeLists.txt|s/VERSION 1\.0 /VERSION 1.1 /|web/index.html's title shows version "1.0", the project's is 1.1
web/index.html|s,<title>Tromml 1.0</title>,<title>Tromml 1.01</title>,|web/index.html's title shows version "1.01", the project's is 1.0
web/index.html|s,>Tromml 1.0</h1>,>Tromml 2.0</h1>,|web/index.html's heading shows version "2.0", the project's is 1.0
web/manifest.webmanifest|s/"name": "Tromml 1.0"/"name": "Tromml"/|web/manifest.webmanifest's name shows version "", the project's is 1.0
CASES

exit "$failures"
