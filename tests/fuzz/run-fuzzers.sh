#!/bin/sh
# Runs every fuzz target of a KESTROVA_FUZZ build for FUZZ_SECONDS (default 30)
# each, from its seed corpus, FUZZ_JOBS targets at a time (default 1: libFuzzer
# runs one target on one core), and prints each target's executions and
# findings. A finding is left in <build>/fuzz-work/findings/<target>/; the exit
# status is 1 when there is one, or when a target could not run.
#   usage: run-fuzzers.sh <build folder>
set -u
build=$(cd "$1" && pwd)
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-work
suppressions=$here/../lsan-suppressions.txt
# The file targets write their inputs as files: memory is faster than a disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
# Most inputs are bad files, and each one the loaders fall back from leaves
# its diagnostics line: millions of lines would only slow the run and bury
# a finding's report in the log.
export QT_LOGGING_RULES="kestrova.*=false"

# One target: fuzz it, then leave a one-line summary in <work>/<name>.summary
# and, when it went wrong, what went wrong in <work>/<name>.trouble.
fuzz_one() {
  name=$1
  seeds=$here/corpus/$name
  corpus=$work/corpus/$name
  findings=$work/findings/$name
  log=$work/$name.log
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  # New inputs go to the work corpus; the seeds in the source tree stay as they are.
  "$build/tests/fuzz/fuzz_$name" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1
  code=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  found=$(find "$findings" -type f | wc -l)
  if [ "$found" -gt 0 ]; then
    echo "finding" >"$work/$name.trouble"
  elif [ "$code" -ne 0 ] || [ -z "$executions" ]; then
    # Without a finding and without its final figures the target did not fuzz
    # at all (a missing program, a crash in start-up): that is a failure too.
    echo "did not run" >"$work/$name.trouble"
  fi
  printf '%-20s %12s executions %3s findings\n' "$name" "${executions:-?}" "$found" >"$work/$name.summary"
}

mkdir -p "$work"
names=""
for seeds in "$here"/corpus/*/; do names="$names $(basename "$seeds")"; done
rm -f "$work"/*.summary "$work"/*.trouble

running=0
for name in $names; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait

status=0
echo "Fuzzing, $seconds s per target:"
for name in $names; do
  cat "$work/$name.summary"
  if [ -e "$work/$name.trouble" ]; then
    status=1
    echo "== $name: $(cat "$work/$name.trouble"), see $work/$name.log"
    tail -n 30 "$work/$name.log"
  fi
done
exit $status
