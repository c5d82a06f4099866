#!/bin/sh
# The arrows between the game's folders, checked on every include line:
#
#   app -> editor -> game, gui, resources -> state -> platform      (game may also use resources)
#
# A folder includes its own headers and those of the folders below it, never one above or
# beside it; and only platform/ includes SDL or a picture, font or sound library.
#
# Usage: include_arrows.sh SRC_DIR   (exit 0 when every include keeps to the arrows; else
# one line per offending include and exit 1)
set -u
src=${1:?usage: include_arrows.sh SRC_DIR}

# What each folder may include of the game's own folders.
allowed() {
  case $1 in
    platform) echo "platform" ;;
    state) echo "state platform" ;;
    resources) echo "resources state platform" ;;
    gui) echo "gui state platform" ;;
    game) echo "game resources state platform" ;;
    editor) echo "editor game gui resources state platform" ;;
    app) echo "app editor game gui resources state platform" ;;
  esac
}

# The libraries behind the platform: window, input, sound, fonts, picture formats, and the
# browser's runtime.
device_headers='^(SDL|SDL2/|png\.h|pngconf\.h|jpeglib\.h|jerror\.h|tiff|zlib\.h|fontconfig/|alsa/|ft2build\.h|freetype|emscripten)'

folders="platform state resources gui game editor app"
failures=0
for folder in $folders; do
  [ -d "$src/$folder" ] || { echo "missing folder: $src/$folder"; failures=$((failures + 1)); continue; }
  for file in $(find "$src/$folder" -name '*.h' -o -name '*.cpp' | sort); do
    # "file:line:#include <header>" for every include of the file
    while IFS= read -r line; do
      header=$(printf '%s\n' "$line" | sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/')
      number=${line%%:*}
      where="${file#"$src"/}:$number"
      case $header in
        */*)
          top=${header%%/*}
          case " $folders " in
            *" $top "*)
              case " $(allowed "$folder") " in
                *" $top "*) ;;
                *) echo "$where: $folder/ may not include $header"; failures=$((failures + 1)) ;;
              esac
              ;;
          esac
          ;;
      esac
      if [ "$folder" != platform ] && printf '%s\n' "$header" | grep -Eq "$device_headers"; then
        echo "$where: only platform/ may include $header"
        failures=$((failures + 1))
      fi
    done <<INCLUDES
$(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file")
INCLUDES
  done
done

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) against the arrows"
  exit 1
fi
echo "every include keeps to the arrows"
