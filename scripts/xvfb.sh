# shellcheck shell=bash
# A private X server for the scripts that drive the real game (sourced, not run).
#
#   start_xvfb WIDTHxHEIGHT [Xvfb options...]   sets DISPLAY and xvfb_pid; false on failure
#   stop_xvfb                                   stops the server start_xvfb started
#   require_tools TOOL...                       ends the script when a tool is missing
#
# The server picks a free display itself and names it (-displayfd), so two scripts starting
# servers at the same moment never end up talking to the same one.
xvfb_pid=""

start_xvfb() {
  local size=$1 display_file
  shift
  display_file=$(mktemp "${TMPDIR:-/tmp}/tromml-display-XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if grep -q . "$display_file" 2>/dev/null; then
      DISPLAY=":$(head -n 1 "$display_file")"
      export DISPLAY
      if xwininfo -root >/dev/null 2>&1; then
        rm -f "$display_file"
        return 0
      fi
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$display_file"
  stop_xvfb
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
  done
}
