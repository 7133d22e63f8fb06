#!/usr/bin/env bash
# The Windows leg of the test suite: cross-builds the instrument side with
# mingw-w64 and runs its Windows test programs under Wine against the simulator.
#
#   run-under-wine.sh build  <source dir> <cross build dir>
#   run-under-wine.sh prefix <wine prefix>
#   run-under-wine.sh run    <wine prefix> <kestrova-sim> <log file> <program.exe> [switches]
#   run-under-wine.sh stop   <wine prefix>
#
# WINE64 and WINESERVER name the Wine programs (Debian keeps them in /usr/lib/wine).
# The simulator is COM3 of the prefix; the other ports COM1 to COM8 are switched
# off there, so no test reaches a serial port of this machine.
set -euo pipefail

WINE64=${WINE64:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
readonly SIMULATOR_PORT=3
readonly READY_WAIT_TENTHS=50     # 5 s for the simulator's "ready" line
readonly SERVER_LINGER_SECONDS=60 # a wineserver left behind by an aborted run ends by itself

# Console programs only: no display, no debug chatter, no Mono or Gecko
# installer, and no menu entries written into the user's desktop.
wine_environment() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset DISPLAY WAYLAND_DISPLAY
}

simulator_link() { echo "$1/simulator-com$SIMULATOR_PORT"; }

# The source tree's mingw preset, in a folder of the Linux build.
cross_build() {
  local source=$1 build=$2
  cmake -S "$source" --preset mingw -B "$build" --fresh >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; return 1; }
  cmake --build "$build" -j "$(nproc)"
}

# Wine's mount manager gives every COMn without a registry entry to a serial
# device it finds in /dev, overwriting a link put in dosdevices by hand. So the
# registry maps COM3 to a fixed link beside the prefix, which each run points
# at its simulator, and switches COM1 to COM8 off otherwise.
write_port_map() {
  local prefix=$1 file=$1/kestrova-ports.reg n
  {
    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n'
    for n in 1 2 3 4 5 6 7 8; do
      if [ "$n" = "$SIMULATOR_PORT" ]; then
        printf '"COM%s"="%s"\n' "$n" "$(simulator_link "$prefix")"
      else
        printf '"COM%s"=""\n' "$n"
      fi
    done
  } >"$file"
  "$WINE64" regedit /S "$file"
}

# A prefix of our own, made once and kept warm: the stamp is written last, so
# a prefix whose making was interrupted is made again from scratch.
prepare_prefix() {
  local prefix=$1 stamp=$1/.kestrova-ready
  wine_environment "$prefix"
  if [ ! -f "$stamp" ]; then
    "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$prefix"
    mkdir -p "$prefix"
    echo "Making the Wine prefix $prefix"
    "$WINE64" wineboot --init >/dev/null 2>&1
    write_port_map "$prefix"
    "$WINESERVER" -w
    touch "$stamp"
  fi
  # One server (and one start of Wine's own services) for all the programs.
  "$WINESERVER" -p"$SERVER_LINGER_SECONDS" </dev/null >/dev/null 2>&1 || true # may run already
  "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1
  echo "Wine prefix ready: $("$WINE64" --version)"
}

simulator_pid=""
stop_simulator() {
  [ -n "$simulator_pid" ] || return 0
  kill -TERM "$simulator_pid" 2>/dev/null || true
  wait "$simulator_pid" 2>/dev/null || true
}

run_program() {
  local prefix=$1 simulator=$2 log=$3 program=$4
  shift 4
  wine_environment "$prefix"
  local link out
  link=$(simulator_link "$prefix")
  out=$log.stdout
  "$simulator" --link "$link" --log "$log" "$@" >"$out" 2>&1 &
  simulator_pid=$!
  trap stop_simulator EXIT
  local tenths=0
  until grep -q '^ready ' "$out"; do
    if [ "$tenths" -ge "$READY_WAIT_TENTHS" ] || ! kill -0 "$simulator_pid" 2>/dev/null; then
      echo "The simulator did not start:"; cat "$out"; return 1
    fi
    sleep 0.1
    tenths=$((tenths + 1))
  done
  echo "Simulator as COM$SIMULATOR_PORT: $(cat "$out")"

  local status=0
  "$WINE64" "$program" </dev/null || status=$?
  # Every byte the Windows port wrote must have formed a whole command frame.
  if grep ' RXJUNK ' "$log"; then
    echo "The simulator received bytes that were no command frame (log: $log)"
    status=1
  fi
  return "$status"
}

stop_server() {
  wine_environment "$1"
  "$WINESERVER" -k 2>/dev/null || true
}

command=${1:-}
shift || true
case "$command" in
  build) cross_build "$@" ;;
  prefix) prepare_prefix "$@" ;;
  run) run_program "$@" ;;
  stop) stop_server "$@" ;;
  *) echo "usage: $0 build|prefix|run|stop ..." >&2; exit 2 ;;
esac
