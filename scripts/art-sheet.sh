#!/bin/sh
# Builds artgen and writes a contact sheet of the default game's pictures (with a
# mock-up of the main menu and of a level) to the given PNG file, docs/art-sheet.png
# by default. The sheet is made, never committed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/docs/art-sheet.png"}
build="$root/build/art-sheet"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROMML_BUILD_TESTS=OFF -DTROMML_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target artgen >/dev/null
mkdir -p "$(dirname "$out")"
"$build/tools/artgen" --sheet "$out"
echo "$out"
