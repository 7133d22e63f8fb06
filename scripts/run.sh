#!/bin/sh
# Starts the instrument simulator as COM1 in the run folder, then the program
# with that folder as its program folder; stops the simulator when it exits.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/${BUILD_DIR:-build}"
mkdir -p "${RUN_DIR:-run}"
run=$(cd "${RUN_DIR:-run}" && pwd)

# The documents the Help menu opens live beside the program.
for document in readme.txt produkt.txt licence.rtf; do
  if [ -f "$root/assets/$document" ]; then cp -u "$root/assets/$document" "$run/"; fi
done

rm -f "$run/sim.out"
# Test lengths like a real instrument's, so each trace fills a good part of the chart.
"$build/sim/kestrova-sim" --link "$run/COM1" --log "$run/sim.log" \
  --free-accel-ms 30000 --max-speed-ms 15000 >"$run/sim.out" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT INT TERM

tries=0
until grep -q '^ready ' "$run/sim.out" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -gt 50 ] || ! kill -0 "$sim" 2>/dev/null; then
    echo "The instrument simulator did not start; see $run/sim.out" >&2
    exit 1
  fi
  sleep 0.1
done
echo "Simulated instrument on COM1 ($(sed -n 's/^ready //p' "$run/sim.out")); its log: $run/sim.log"

cd "$run"
"$build/src/windows/kestrova"
