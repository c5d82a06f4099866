#!/bin/sh
# The page refuses a recording larger than the game would read before copying it into the
# browser's memory, so web/page.js holds the game's limit (kMaxRecordingBytes of
# src/app/replay.cpp) again; this checks that the two agree. Either written in another form
# fails the check, so that it is looked at.
#
# Usage: mirrored_limits.sh SOURCE_DIR   (exit 0 when they agree; else one line and exit 1)
set -u
root=${1:?usage: mirrored_limits.sh SOURCE_DIR}

game=$(sed -nE 's/^constexpr std::int64_t kMaxRecordingBytes = std::int64_t\{([0-9]+)\} << 20;$/\1/p' \
  "$root/src/app/replay.cpp")
page=$(sed -nE 's/^ *const MAX_RECORDING_BYTES = ([0-9]+) \* 1024 \* 1024;$/\1/p' "$root/web/page.js")

if [ -z "$game" ] || [ -z "$page" ]; then
  echo "the largest recording is not found in app/replay.cpp (\"$game\" MiB) or web/page.js (\"$page\" MiB)"
  exit 1
fi
if [ "$game" != "$page" ]; then
  echo "the largest recording differs: $game MiB in app/replay.cpp, $page MiB in web/page.js"
  exit 1
fi
echo "the page refuses recordings over $page MiB, as the game does"
