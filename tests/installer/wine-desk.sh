# The Windows program's desk under Wine, shared by the installer's legs:
# sourced, not run. A fresh prefix on the X display the leg was started on,
# COM1 mapped to the simulator, a silent install, the program started from the
# all-users desktop shortcut and closed as an operator closes it.
#
# The leg sets `setup`, `simulator` and `work` before sourcing this file.
# WINE64 and WINESERVER name the Wine programs (Debian keeps them in /usr/lib/wine).

WINE64=${WINE64:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
readonly WINDOW_TITLE="КЕСТРОВА"
# How long a closed program may take to end: a process still there after
# this is hung, and would hold the COM port.
readonly END_WAIT_SECONDS=30

prefix=$work/prefix
link=$work/com1
sim_log=$work/sim.log

fail() {
  echo "FAILED: $*" >&2
  [ -f "$sim_log" ] && tail -n 30 "$sim_log" >&2
  exit 1
}

# Polls a condition every tenth of a second for up to $1 seconds.
wait_for() {
  local tenths=$(($1 * 10))
  shift
  until "$@"; do
    tenths=$((tenths - 1))
    [ "$tenths" -gt 0 ] || return 1
    sleep 0.1
  done
}

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer, and no menu entries written into this machine's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  "$WINESERVER" -k 2>/dev/null || true
}
trap cleanup EXIT

# Runs wineboot with its output kept in the work folder; on a failure that
# output is shown and the prefix's server stopped, so a second try starts clean.
boot_wine() {
  "$WINE64" wineboot "$@" >"$work/wineboot.log" 2>&1 && return 0
  echo "wineboot $* failed with $?:" >&2
  cat "$work/wineboot.log" >&2
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  return 1
}

# COM1 is the simulator's pseudo-terminal, through a link beside the prefix;
# every other COM port is switched off, so nothing reaches this machine's own
# serial ports. (Without a registry entry, Wine's mount manager would hand each
# COMn a serial device of /dev.)
make_prefix() {
  rm -rf "$work"
  mkdir -p "$work"
  # A first wineboot once failed within a second on the CI machine, every
  # other leg of that run passing: a Wine start can fail before it does
  # anything. Once is tried again, from an empty prefix.
  boot_wine --init || { rm -rf "$prefix"; boot_wine --init; } || fail "wineboot"
  # Wine links the user's Desktop, Documents and the like to this machine's
  # home folder; the shortcuts stay inside the prefix as they would on Windows.
  local folder
  for folder in "$prefix"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then
      rm "$folder"
      mkdir "$folder"
    fi
  done
  {
    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n"COM1"="%s"\n' "$link"
    for n in 2 3 4 5 6 7 8; do printf '"COM%s"=""\n' "$n"; done
    # Windows has Arial, which the program's windows ask for; Wine has none of
    # its own and would fall back to a serif face of other widths. Liberation
    # Sans has Arial's metrics, as it stands for Arial on this machine's desktop.
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n'
    printf '"Arial"="Liberation Sans"\n'
  } >"$work/settings.reg"
  "$WINE64" regedit /S "$work/settings.reg"
  "$WINESERVER" -w
}

unix_path() { "$WINE64" winepath -u "$1" 2>/dev/null; }
windows_variable() { "$WINE64" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

# Wine's user is the Unix user named by USER; a fresh wineserver takes a new
# name, with a profile of its own, as a second operator logging on.
switch_user() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w
  export USER=$1 LOGNAME=$1
  boot_wine || boot_wine || fail "wineboot for $1"
  data=$(unix_path "$(windows_variable USERPROFILE)\\Kestrova")
}

# The folders of this install: the program, the all-users shortcut, and the
# data folder of the Wine user now logged on.
locate_install() {
  program_folder=$(unix_path "$(windows_variable ProgramW6432)\\Kestrova")
  desktop_link=$(unix_path "$(windows_variable PUBLIC)\\Desktop\\Kestrova.lnk")
  data=$(unix_path "$(windows_variable USERPROFILE)\\Kestrova")
}

install_silently() {
  "$WINE64" "$setup" /S "$@" || fail "the installer exited with $?"
  "$WINESERVER" -w
  locate_install
  [ -f "$program_folder/kestrova.exe" ] || fail "no kestrova.exe in $program_folder"
  [ -f "$program_folder/uninstall.exe" ] || fail "no uninstaller in $program_folder"
  [ -f "$desktop_link" ] || fail "no desktop shortcut for all users"
}

start_simulator() {
  "$simulator" --link "$link" --log "$sim_log" "$@" >"$work/sim.out" 2>&1 &
  sim_pid=$!
  wait_for 5 grep -qs '^ready ' "$work/sim.out" || fail "the simulator did not start: $(cat "$work/sim.out")"
}

# The commands the program sent, one code a line, in order.
commands_sent() { sed -n 's/.* RX \([0-9]*\)$/\1/p' "$sim_log"; }

# Identification, then a whole live cycle (status, opacity, speed and the
# three temperatures), after the first $1 lines of the simulator's log.
polled_live_cycle_after() {
  tail -n +"$(($1 + 1))" "$sim_log" | sed -n 's/.* RX \([0-9]*\)$/\1/p' | tr '\n' ' ' |
    grep -q '^14 .*10 11 7 6 5 4 '
}

program_window() { xdotool search --name "^$WINDOW_TITLE" 2>/dev/null | head -n 1; }

# The Unix process id of the running kestrova.exe, if any.
program_process() { pgrep -f 'kestrova\.exe' | head -n 1; }

# Started through the all-users desktop shortcut, as an operator starts it:
# its working folder is the installation folder. It must find the instrument
# on COM1, which the previous run must have let go. Extra environment for the
# program goes in $program_environment.
start_program() {
  local lines
  lines=$(wc -l <"$sim_log")
  (cd "$work" && env ${program_environment:-} "$WINE64" start /unix "$desktop_link" >>"$work/program.out" 2>&1)
  wait_for 60 polled_live_cycle_after "$lines" || fail "no identification and live cycle from the installed program"
  wait_for 20 program_window >/dev/null || fail "no window titled $WINDOW_TITLE"
}

# F6 starts the free-acceleration test, which the simulator runs for $1 ms;
# when the instrument reports it done, the program asks for its result.
run_free_acceleration() {
  local test_ms=$1 window
  window=$(program_window)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" F6
  wait_for 10 grep -q ' RX 2$' "$sim_log" || fail "F6 sent no test start"
  wait_for $((test_ms / 1000 + 15)) grep -qE ' RX (12|15)$' "$sim_log" ||
    fail "no result request after the free-acceleration test"
}

# Alt+F4 is Windows' own close, which Wine turns into the window's close
# command: the program saves its settings and leaves. A process still there
# END_WAIT_SECONDS after its window went is hung.
close_program() {
  local window process
  window=$(program_window)
  process=$(program_process)
  xdotool key --window "$window" alt+F4 2>/dev/null
  wait_for 20 sh -c "! xdotool search --name '^$WINDOW_TITLE' >/dev/null 2>&1" ||
    fail "the program did not close"
  [ -z "$process" ] || wait_for "$END_WAIT_SECONDS" sh -c "! kill -0 $process 2>/dev/null" ||
    fail "the program did not end within $END_WAIT_SECONDS s of closing its window"
}
