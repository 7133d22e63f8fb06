#!/bin/sh
# Instructions from the start of a program to its first window shown, and on
# to the end of that window's first paint, counted by callgrind with the first
# paint probe preloaded: the console beside the bare window. Unlike times,
# these counts repeat on a busy machine. Needs an X display (xvfb-run).
#   start-instructions.sh <probe.so> <kestrova> <bare_window> [<earlier kestrova>]
set -eu
probe=$(realpath "$1")
shift
work=$(mktemp -d /tmp/kestrova-start-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The instructions counted in one dump.
count() {
  awk '/^summary:/ { print $2 }' "$1"
}

echo
echo "Instructions to the first window (callgrind, millions)"
echo "| program | to the window shown | on to its first paint | in all |"
echo "|---|---|---|---|"
# Named by their place, not by their file: the earlier build is a kestrova too.
set -- console "$1" "bare Qt window" "$2" ${3:+before "$3"}
while [ $# -gt 0 ]; do
  label=$1
  program=$(realpath "$2")
  shift 2
  name=$(echo "$label" | tr ' ' '_')
  mkdir -p "$work/$name"
  # Started in a folder of its own, twice: the first run makes the files and
  # folders a first start makes, the second is the one counted.
  # Each process writes its own counts (%p): Qt may fork a helper on the way.
  for run in first counted; do
    (cd "$work/$name" && LD_PRELOAD="$probe" valgrind --tool=callgrind \
      --callgrind-out-file="$work/$name.$run.%p" "$program" >"$work/$name.$run.log" 2>&1) || true
  done
  shown=$(count "$(ls "$work/$name".counted.*.1)")
  painted=$(count "$(ls "$work/$name".counted.*.2)")
  awk -v n="$label" -v s="$shown" -v p="$painted" \
    'BEGIN { printf "| %s | %.1f | %.1f | %.1f |\n", n, s / 1e6, p / 1e6, (s + p) / 1e6 }'
done
