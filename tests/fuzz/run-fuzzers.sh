#!/bin/sh
# Runs every fuzz target of a KESTROVA_FUZZ build for FUZZ_SECONDS (default 30)
# each, from its seed corpus, and prints each target's executions and findings.
# A finding is left in <build>/fuzz-work/findings/<target>/; the exit status
# is 1 when there is one.
#   usage: run-fuzzers.sh <build folder>
set -u
build=$(cd "$1" && pwd)
seconds=${FUZZ_SECONDS:-30}
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-work
suppressions=$here/../lsan-suppressions.txt
# The file targets write their inputs as files: memory is faster than a disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"

status=0
summary=""
for seeds in "$here"/corpus/*/; do
  name=$(basename "$seeds")
  corpus=$work/corpus/$name
  findings=$work/findings/$name
  log=$work/$name.log
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  # New inputs go to the work corpus; the seeds in the source tree stay as they are.
  "$build/tests/fuzz/fuzz_$name" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  found=$(find "$findings" -type f | wc -l)
  if [ "$found" -gt 0 ]; then
    status=1
    echo "== $name: finding, see $log"
    tail -n 30 "$log"
  fi
  summary="$summary$(printf '%-20s %12s executions %3s findings' "$name" "${executions:-?}" "$found")
"
done
echo "Fuzzing, $seconds s per target:"
printf '%s' "$summary"
exit $status
