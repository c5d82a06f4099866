#!/bin/sh
# The function-length check must catch what it is for: a copy of the sources with a few
# functions of 61 lines added in the forms a line-by-line reading misses (a wrapped head, a
# member defined inside its class, a template whose return type has a line of its own, a
# lambda), each of which has to be reported by file, line, name and length; and one of 60
# lines, which passes.
#
# Usage: function_length_test.sh SRC_DIR
set -u
here=$(dirname "$0")
. "$here/../support/checks.sh"
src=${1:?usage: function_length_test.sh SRC_DIR}
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -R "$src/." "$copy/"

if "$here/function_length.sh" "$copy" >/dev/null; then pass "the sources as they are pass"; else fail "the sources as they are pass"; fi

# body N: N lines of statements
body() { i=0; while [ "$i" -lt "$1" ]; do echo "  total += $i;"; i=$((i + 1)); done; }

{
  echo 'namespace tromml::game {'
  echo 'int wrappedHead(int first,'       # line 2: the name's line
  echo '                int second) {'
  echo '  int total = first + second;'
  body 56
  echo '  return total;'
  echo '}'                                 # line 62: 61 lines from the name
  echo '}  // namespace tromml::game'
} >"$copy/game/seeded_wrapped.cpp"

{
  echo 'namespace tromml::state {'
  echo 'class Seeded {'
  echo ' public:'
  echo '  int member(int first) const {'   # line 4
  echo '    int total = first;'
  body 57 | sed 's/^/  /'
  echo '    return total;'
  echo '  }'                               # line 64
  echo '};'
  echo '}  // namespace tromml::state'
} >"$copy/state/seeded_member.h"

{
  echo 'namespace tromml::gui {'
  echo 'template <typename Number>'
  echo 'Number'
  echo 'templated(Number first)'           # line 4
  echo '{'
  echo '  Number total = first;'
  body 56
  echo '  return total;'
  echo '}'                                 # line 64
  echo 'int atTheLimit(int first) {'       # line 65: 60 lines, not reported
  echo '  int total = first;'
  body 56
  echo '  return total;'
  echo '}'
  echo 'const auto kLambda = [](int first) {'  # line 125
  echo '  int total = first;'
  body 57
  echo '  return total;'
  echo '};'
  echo '}  // namespace tromml::gui'
} >"$copy/gui/seeded_template.cpp"

report=$("$here/function_length.sh" "$copy")
status=$?

check "the check's exit code" "$status" 1
for expected in \
  "game/seeded_wrapped.cpp:2: game::wrappedHead runs 61 lines" \
  "state/seeded_member.h:4: state::Seeded::member runs 61 lines" \
  "gui/seeded_template.cpp:4: gui::templated runs 61 lines" \
  "gui/seeded_template.cpp:125: a lambda in gui runs 61 lines"; do
  if printf '%s\n' "$report" | grep -qxF "$expected"; then pass "reports: $expected"; else fail "reports: $expected"; fi
done
if printf '%s\n' "$report" | grep -q atTheLimit; then fail "a function of 60 lines passes"; else pass "a function of 60 lines passes"; fi
check "the seeded functions are all it reports" "$(printf '%s\n' "$report" | grep -c ' runs ')" 4

[ "$failures" -eq 0 ] || printf '%s\n' "$report"
exit "$failures"
