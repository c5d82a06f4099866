#!/bin/sh
# No function in src/ runs over 60 lines. A function is taken as the house style writes it:
# its head starts a line at the left margin, holds "(" and ends with "{", and its body ends
# at the next line that is "}" alone. Lists each longer one as FILE:LINE (LINES lines).
#
# Usage: function_length.sh SOURCE_DIR [LIMIT]   (exit 0 when none is longer; else 1)
set -u
src=${1:?usage: function_length.sh SOURCE_DIR [LIMIT]}
limit=${2:-60}

long=$(find "$src" -name '*.cpp' -o -name '*.h' | sort | xargs awk -v limit="$limit" '
  FNR == 1 { start = 0 }
  start == 0 && /^[A-Za-z].*\(.*\{$/ && !/^(namespace|struct|class|enum|union) / { start = FNR; next }
  start != 0 && /^}$/ {
    if (FNR - start + 1 > limit) printf "%s:%d (%d lines)\n", FILENAME, start, FNR - start + 1
    start = 0
  }')
if [ -n "$long" ]; then
  echo "functions over $limit lines:"
  echo "$long"
  exit 1
fi
echo "no function in $src is over $limit lines"
