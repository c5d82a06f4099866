#!/bin/sh
# No function in src/ runs over 60 lines. The functions are found by a C++ parser (Universal
# Ctags), so a head wrapped over several lines, a member defined inside its class and a
# lambda count as well as a head on one line; a function runs from the line of its name to
# the line of its closing brace. Lists each longer one as
#   FILE:LINE: NAME runs LINES lines
# with FILE relative to SOURCE_DIR and LINE the line of its name.
#
# Usage: function_length.sh SOURCE_DIR [LIMIT]   (exit 0 when none is longer; else 1)
set -u
src=${1:?usage: function_length.sh SOURCE_DIR [LIMIT]}
limit=${2:-60}

if ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "the function lengths are measured with Universal Ctags (universal-ctags), which is missing"
  exit 1
fi

# One line per function: file, line of the name, line of the end, scope, name.
functions=$(cd "$src" && ctags -x --sort=no --languages=C++ --kinds-C++=f --fields=+ne -R \
  --_xformat='%{input}	%n	%{end}	%{scope}	%N' .) || {
  echo "ctags could not read $src"
  exit 1
}
if [ -z "$functions" ]; then
  echo "no function found in $src"
  exit 1
fi

long=$(printf '%s\n' "$functions" | awk -F '\t' -v limit="$limit" '
  # A name as the code spells it: the namespaces of the game and the unnamed ones left out.
  function file(path) {
    sub(/^\.\//, "", path)
    return path
  }
  function spelled(scope, name) {
    gsub(/__anon[0-9a-f]+(::)?/, "", scope)
    sub(/^tromml::/, "", scope)
    sub(/::$/, "", scope)
    if (name ~ /^__anon/) return scope == "" ? "a lambda" : "a lambda in " scope
    return scope == "" ? name : scope "::" name
  }
  $3 == "" { printf "%s:%d: %s has no end the parser could find\n", file($1), $2, spelled($4, $5); next }
  $3 - $2 + 1 > limit { printf "%s:%d: %s runs %d lines\n", file($1), $2, spelled($4, $5), $3 - $2 + 1 }')
if [ -n "$long" ]; then
  echo "functions over $limit lines (split each into named steps):"
  echo "$long"
  exit 1
fi
echo "no function in $src is over $limit lines ($(printf '%s\n' "$functions" | wc -l) functions)"
