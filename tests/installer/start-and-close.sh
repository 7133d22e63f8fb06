#!/usr/bin/env bash
# The installed program started and closed many times in a row under Wine, as
# an operator does through a working day: each start must find the instrument
# on COM1 (so the run before let the port go), and each close must end the
# process within END_WAIT_SECONDS (a process that stays holds the port, and the
# next start finds no instrument). Nothing the program writes at its close may
# be lost: after every close its settings record is whole.
#
#   start-and-close.sh <setup.exe> <kestrova-sim> <work folder> <runs>
#
# Needs an X display (xvfb-run), wine64 and xdotool.
set -euo pipefail

setup=$(realpath "$1")
simulator=$(realpath "$2")
work=$(realpath -m "$3")
runs=$4
source "$(dirname "$0")/wine-desk.sh"

readonly SETTINGS_RECORD_BYTES=320

make_prefix
install_silently
start_simulator

started=$SECONDS
for run in $(seq 1 "$runs"); do
  before=$(stat -c '%.9Y' "$data/Kestrova.dat" 2>/dev/null || echo none)
  start_program
  close_program
  # The close writes the settings every time, before the process ends.
  size=$(stat -c %s "$data/Kestrova.dat" 2>/dev/null || echo none)
  [ "$size" = "$SETTINGS_RECORD_BYTES" ] || fail "run $run: Kestrova.dat is $size bytes after the close"
  [ "$(stat -c '%.9Y' "$data/Kestrova.dat")" != "$before" ] || fail "run $run: the close did not write Kestrova.dat"
  echo "run $run of $runs: started, found the instrument, closed and ended"
done
echo "$runs starts and closes in $((SECONDS - started)) s: every start found the instrument, every close ended the process"
