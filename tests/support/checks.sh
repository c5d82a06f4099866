# shellcheck shell=sh
# The verdicts of the scripts that judge the real game (sourced, not run): each check prints
# "ok" or "FAIL" with its name, and failures counts the failed ones for the exit code.
failures=0

pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
check() {  # check NAME ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; return 1; fi
}
