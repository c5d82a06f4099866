#!/bin/sh
# The arrow check must catch what it is for: a copy of the sources with a few includes
# against the arrows added, each of which has to be reported by file and line.
#
# Usage: include_arrows_test.sh SRC_DIR
set -u
here=$(dirname "$0")
. "$here/../support/checks.sh"
src=${1:?usage: include_arrows_test.sh SRC_DIR}
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -R "$src/." "$copy/"

if "$here/include_arrows.sh" "$copy" >/dev/null; then pass "the sources as they are pass"; else fail "the sources as they are pass"; fi

printf '#include "gui/widget.h"\n' >>"$copy/game/level_data.h"
printf '#include "app/game_state.h"\n' >>"$copy/resources/registry.h"
printf '#include "state/cursor_list.h"\n' >>"$copy/platform/types.h"
printf '#  include <SDL.h>\n' >>"$copy/gui/widgets.cpp"
printf '#include <png.h>\n' >>"$copy/state/frame_clock.h"
printf '#include <emscripten.h>\n' >>"$copy/app/hud.cpp"
printf '#include "editor/editor_level.h"\n' >>"$copy/game/level_screen.h"
printf '#include "app/game_state.h"\n' >>"$copy/editor/editor_level.h"
report=$("$here/include_arrows.sh" "$copy")
status=$?

check "the check's exit code" "$status" 1
for expected in \
  "game/level_data.h:$(wc -l <"$copy/game/level_data.h"): game/ may not include gui/widget.h" \
  "resources/registry.h:$(wc -l <"$copy/resources/registry.h"): resources/ may not include app/game_state.h" \
  "platform/types.h:$(wc -l <"$copy/platform/types.h"): platform/ may not include state/cursor_list.h" \
  "gui/widgets.cpp:$(wc -l <"$copy/gui/widgets.cpp"): only platform/ may include SDL.h" \
  "state/frame_clock.h:$(wc -l <"$copy/state/frame_clock.h"): only platform/ may include png.h" \
  "app/hud.cpp:$(wc -l <"$copy/app/hud.cpp"): only platform/ may include emscripten.h" \
  "game/level_screen.h:$(wc -l <"$copy/game/level_screen.h"): game/ may not include editor/editor_level.h" \
  "editor/editor_level.h:$(wc -l <"$copy/editor/editor_level.h"): editor/ may not include app/game_state.h" \
  "8 include(s) against the arrows"; do
  if printf '%s\n' "$report" | grep -qxF "$expected"; then pass "reports: $expected"; else fail "reports: $expected"; fi
done

[ "$failures" -eq 0 ] || printf '%s\n' "$report"
exit "$failures"
