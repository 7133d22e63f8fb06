#!/bin/sh
# The stages of `make test` and where its time went: each stage's seconds, and
# the compiler cache's hits for the whole run, printed at its end (or at the
# stage that failed), so that a slow gate shows what was slow.
#
#   gate-stages.sh start <log>                 a new run: forget the last one
#   gate-stages.sh run <log> <stage> <cmd...>  run cmd, note its seconds under stage
#   gate-stages.sh summary <log>               print the stages and the cache's hits
#
# The log is a folder: stages.tsv (stage, seconds, exit status) and the cache's
# counters as they stood at the start.
set -u

usage() {
  echo "usage: gate-stages.sh start|run|summary <log> [stage command...]" >&2
  exit 2
}

# ccache's counters, one "name<TAB>value" a line; nothing without ccache.
cache_counters() {
  command -v ccache >/dev/null 2>&1 && ccache --print-stats 2>/dev/null
}

counter() { awk -F '\t' -v name="$2" '$1 == name { print $2; found = 1 } END { if (!found) print 0 }' "$1"; }

summary() {
  log=$1
  [ -f "$log/stages.tsv" ] || return 0
  echo
  echo "== make test, stage by stage"
  awk -F '\t' '{ total += $2; printf "  %-26s %6d s%s\n", $1, $2, ($3 == 0 ? "" : "  FAILED") }
               END { printf "  %-26s %6d s (%d min %d s)\n", "in all", total, total / 60, total % 60 }' \
    "$log/stages.tsv"
  if cache_counters >"$log/cache-after.tsv"; then
    hits=0
    misses=0
    for name in direct_cache_hit preprocessed_cache_hit; do
      hits=$((hits + $(counter "$log/cache-after.tsv" $name) - $(counter "$log/cache-before.tsv" $name)))
    done
    misses=$(($(counter "$log/cache-after.tsv" cache_miss) - $(counter "$log/cache-before.tsv" cache_miss)))
    calls=$((hits + misses))
    if [ "$calls" -gt 0 ]; then
      echo "  compiler cache: $hits of $calls compiles were hits ($((hits * 100 / calls)) %), $misses compiled"
    else
      echo "  compiler cache: no compile went through it"
    fi
  else
    echo "  compiler cache: ccache is not installed"
  fi
}

[ $# -ge 2 ] || usage
action=$1
log=$2
shift 2
case $action in
  start)
    rm -rf "$log"
    mkdir -p "$log"
    : >"$log/stages.tsv"
    cache_counters >"$log/cache-before.tsv" || : >"$log/cache-before.tsv"
    ;;
  run)
    [ $# -ge 2 ] || usage
    stage=$1
    shift
    started=$(date +%s)
    "$@"
    status=$?
    mkdir -p "$log"
    printf '%s\t%s\t%s\n' "$stage" $(($(date +%s) - started)) "$status" >>"$log/stages.tsv"
    [ "$status" -eq 0 ] || summary "$log"
    exit "$status"
    ;;
  summary)
    summary "$log"
    ;;
  *) usage ;;
esac
