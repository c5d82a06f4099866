#!/bin/sh
# Every shell script of the tree (scripts/, tests/, bench/, fuzz/, cmake/, packaging/: the
# suite's checks, the helpers they source, the build's scripts and the launcher) passes
# ShellCheck with nothing to say, the sourced helpers followed from the scripts that source
# them.
#
# Usage: shellcheck.sh SOURCE_DIR   (exit 0 when every script is clean; else ShellCheck's
# findings, one a line as FILE:LINE:COLUMN, and exit 1)
set -u
root=${1:?usage: shellcheck.sh SOURCE_DIR}
cd "$root" || exit 1
if ! command -v shellcheck >/dev/null; then
  echo "shellcheck is missing: scripts/install-deps.sh installs it"
  exit 1
fi

scripts=$(find scripts tests bench fuzz cmake packaging -type f \( -name '*.sh' -o -name '*.sh.in' \) | sort)
if [ -z "$scripts" ]; then
  echo "no script found in $root"
  exit 1
fi
# shellcheck disable=SC2086  # one word a file: the tree's script names hold no blanks
if findings=$(shellcheck --external-sources --source-path=SCRIPTDIR --format=gcc $scripts); then
  echo "ShellCheck finds nothing in $(printf '%s\n' "$scripts" | wc -l) scripts"
  exit 0
fi
printf '%s\n' "$findings"
exit 1
