# shellcheck shell=sh
# The web libraries' cache, sourced by web-deps.sh (and by its test).
#
# The libraries are built once per machine into a folder outside the clone, named by a key
# made of everything the build depends on: this build's scripts, emscripten's version and
# the source versions of the libraries. A finished folder holds a checksum of every file it
# installed; a folder whose files no longer match is damaged and is built again.

# The cache's root: $XDG_CACHE_HOME (or ~/.cache) /tromml/web-deps.
web_cache_root() {
  echo "${XDG_CACHE_HOME:-${HOME:?neither XDG_CACHE_HOME nor HOME is set}/.cache}/tromml/web-deps"
}

# The key of a build: a hash of the scripts, the toolchain's version and the sources'
# versions given as arguments.
web_cache_key() { # script... -- version-text...
  {
    while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
      cat "$1"
      shift
    done
    [ "$#" -gt 0 ] && shift
    printf '%s\n' "$@"
  } | sha256sum | cut -c1-16
}

# Marks the libraries in DIR/prefix as finished: a checksum of each file, then the mark.
web_cache_seal() { # dir
  (cd "$1" && find prefix -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum >manifest.sha256)
  touch "$1/complete"
}

# True when DIR is a finished build whose files are all as they were sealed.
web_cache_intact() { # dir
  [ -f "$1/complete" ] && [ -s "$1/manifest.sha256" ] &&
    (cd "$1" && sha256sum --check --quiet --strict manifest.sha256 >/dev/null 2>&1)
}
