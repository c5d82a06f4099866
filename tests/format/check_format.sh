#!/bin/sh
# Every C++ source of the game, its tests, benchmarks, tools and fuzzers keeps the layout of
# .clang-format. Files that were written before the layout was set down, and not yet put
# into it, are listed in exempt.txt: format one with `clang-format -i FILE` and drop its line.
# Usage: check_format.sh SOURCE_DIR
set -eu
root=$1
exempt="$(dirname "$0")/exempt.txt"
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "FAIL clang-format is missing: scripts/install-deps.sh installs it"
  exit 1
fi

failures=0
formatted_now=""
for file in $(find src tests bench tools fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort); do
  if grep -qxF "$file" "$exempt"; then
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 && formatted_now="$formatted_now $file"
    continue
  fi
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "FAIL $file is not laid out as .clang-format says (clang-format -i $file)"
    failures=$((failures + 1))
  fi
done
for file in $formatted_now; do
  echo "note $file is formatted now: its line in tests/format/exempt.txt can go"
done
grep -v '^#' "$exempt" | while IFS= read -r file; do
  [ -z "$file" ] || [ -f "$file" ] || echo "note $file is listed in tests/format/exempt.txt but is gone"
done
[ "$failures" -eq 0 ] && echo "ok   every source laid out as .clang-format says"
[ "$failures" -eq 0 ]
