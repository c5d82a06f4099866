#!/bin/sh
# Runs the readers' fuzzers of a fuzz build.
#   run_fuzzers.sh <build dir> replay        every seed once (-runs=0)
#   run_fuzzers.sh <build dir> <seconds>     each target for that long, growing its corpus
#                                            in <build dir>/corpus/<target>
#   run_fuzzers.sh <build dir> <seconds> fresh   the same from the seeds only (for make test)
# Seeds: <build dir>/seeds/<target> (written by make_seeds) and fuzz/seeds/<target> (kept
# in the tree: inputs of fixed findings). Findings go to <build dir>/findings/.
# Each target runs in an empty folder of its own: the resource list opens the paths it names.
# Logs: <build dir>/findings/<target>.<mode>.log.
# FUZZ_TARGETS="level_list wave" runs only those.
set -eu

build=$(cd "$1" && pwd)
mode=$2
fresh=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
targets=${FUZZ_TARGETS:-"level_file level_editing level_list style_sheet resource_list bmp png jpeg tiff wave input_recording share_code recovery"}
limits="-malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy

mkdir -p "$build/findings" "$build/scratch"
scratchRoot=$(mktemp -d "$build/scratch/run.XXXXXX")
trap 'rm -rf "$scratchRoot"' EXIT
status=0
for t in $targets; do
  ok=1
  seeds="$build/seeds/$t"
  [ -d "$here/seeds/$t" ] && seeds="$seeds $here/seeds/$t"
  dict=""
  [ -f "$here/$t.dict" ] && dict="-dict=$here/$t.dict"
  scratch="$scratchRoot/$t"
  mkdir -p "$scratch"
  log="$build/findings/$t.${fresh:-$mode}.log"
  [ "$mode" = replay ] && log="$build/findings/$t.replay.log"
  if [ "$mode" = replay ]; then
    # shellcheck disable=SC2086
    count=$(find $seeds -type f | wc -l)
    # shellcheck disable=SC2086
    if (cd "$scratch" && "$build/fuzz_$t" -runs=0 $limits $seeds) >"$log" 2>&1; then
      echo "fuzz_$t: $count seeds replayed, ok"
    else
      echo "fuzz_$t: FAILED on a seed, see $log"
      ok=0
    fi
  else
    if [ "$fresh" = fresh ]; then
      corpus=$(mktemp -d)
    else
      corpus="$build/corpus/$t"
      mkdir -p "$corpus"
    fi
    # shellcheck disable=SC2086
    if (cd "$scratch" && "$build/fuzz_$t" -max_total_time="$mode" -print_final_stats=1 $limits $dict \
          -artifact_prefix="$build/findings/$t-" "$corpus" $seeds) >"$log" 2>&1; then
      echo "fuzz_$t: $(grep -o 'number_of_executed_units: [0-9]*' "$log" | cut -d' ' -f2) runs in $mode s, ok"
    else
      echo "fuzz_$t: FAILED, see $log"
      ok=0
    fi
    [ "$fresh" = fresh ] && rm -rf "$corpus"
  fi
  if [ $ok -eq 0 ]; then
    grep -v '^"' "$log" | tail -40
    status=1
  fi
done
exit $status
