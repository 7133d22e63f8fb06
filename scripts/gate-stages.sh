#!/bin/sh
# The stages of `make test` and where its time went: each stage's seconds, and
# the compiler cache's hits for the whole run, printed at its end (or at the
# stage that failed), so that a slow gate shows what was slow.
#
#   gate-stages.sh start <log>                 a new run: forget the last one
#   gate-stages.sh run <log> <stage> <cmd...>  run cmd, note its seconds under stage
#   gate-stages.sh summary <log>               print the stages and the cache's hits
#
# The log is a folder: stages.tsv (stage, seconds, exit status) and
# ccache-stats.log, which ccache writes when CCACHE_STATSLOG names it (the
# Makefile sets it for make test).
set -u

usage() {
  echo "usage: gate-stages.sh start|run|summary <log> [stage command...]" >&2
  exit 2
}

summary() {
  log=$1
  [ -f "$log/stages.tsv" ] || return 0
  echo
  echo "== make test, stage by stage"
  awk -F '\t' '{ total += $2; printf "  %-26s %6d s%s\n", $1, $2, ($3 == 0 ? "" : "  FAILED") }
               END { printf "  %-26s %6d s (%d min %d s)\n", "in all", total, total / 60, total % 60 }' \
    "$log/stages.tsv"
  # The compiles of this run alone, from the stats log ccache kept for it
  # (CCACHE_STATSLOG): the cache's own counters would count any other build
  # on the machine meanwhile.
  if [ -s "$log/ccache-stats.log" ]; then
    awk '/^# / { file = substr($0, 3); next }
         $0 == "direct_cache_hit" || $0 == "preprocessed_cache_hit" { hits++ }
         $0 == "cache_miss" { misses++; if (misses <= 5) compiled = compiled "\n    " file }
         END {
           calls = hits + misses
           printf "  compiler cache: %d of %d compiles were hits (%d %%), %d compiled", \
                  hits, calls, calls ? hits * 100 / calls : 0, misses
           if (misses) printf ", the first of them:%s", compiled
           printf "\n"
         }' "$log/ccache-stats.log"
  elif command -v ccache >/dev/null 2>&1; then
    echo "  compiler cache: no compile went through it"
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
