#!/bin/sh
# The web libraries' cache: a sealed folder is taken as intact; a changed, missing or
# unfinished one is not; the key follows the scripts and the versions.
set -eu
. "$(dirname "$0")/../../scripts/web-deps-cache.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description expected(0|1) command...
  what=$1 want=$2
  shift 2
  if "$@"; then got=0; else got=1; fi
  if [ "$got" = "$want" ]; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

fresh() { # a sealed folder with two libraries and a header
  rm -rf "$work/c"
  mkdir -p "$work/c/prefix/lib" "$work/c/prefix/include"
  printf 'lib one' >"$work/c/prefix/lib/libone.a"
  printf 'lib two' >"$work/c/prefix/lib/libtwo.a"
  printf '#define X 1\n' >"$work/c/prefix/include/x.h"
  web_cache_seal "$work/c"
}

fresh
check "a sealed folder is intact" 0 web_cache_intact "$work/c"
printf 'lib 0ne' >"$work/c/prefix/lib/libone.a"
check "a changed byte is damage" 1 web_cache_intact "$work/c"
fresh
rm "$work/c/prefix/include/x.h"
check "a missing file is damage" 1 web_cache_intact "$work/c"
fresh
rm "$work/c/complete"
check "an unfinished build is not taken" 1 web_cache_intact "$work/c"
fresh
: >"$work/c/manifest.sha256"
check "an empty checksum list is not taken" 1 web_cache_intact "$work/c"

printf 'recipe 1\n' >"$work/script"
a=$(web_cache_key "$work/script" -- "emcc 3.1.6" "libsdl2 2.26.5")
b=$(web_cache_key "$work/script" -- "emcc 3.1.6" "libsdl2 2.26.6")
printf 'recipe 2\n' >"$work/script"
c=$(web_cache_key "$work/script" -- "emcc 3.1.6" "libsdl2 2.26.5")
check "the key follows the sources' versions" 0 test "$a" != "$b"
check "the key follows the scripts" 0 test "$a" != "$c"
printf 'recipe 1\n' >"$work/script"
check "the same inputs give the same key" 0 test "$a" = "$(web_cache_key "$work/script" -- "emcc 3.1.6" "libsdl2 2.26.5")"

[ "$failures" -eq 0 ]
