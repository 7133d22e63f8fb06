#!/usr/bin/env bash
# The Windows installer end to end under Wine, as an operator meets it: a fresh
# prefix, a silent install, the program started from its desktop shortcut with
# the simulator as COM1, identification and live readings, F6 to a
# free-acceleration result, a screenshot, and the close with the operator's
# files left in the data folder; then an install over it and the uninstaller,
# both of which leave the operator's files alone.
#
#   run-under-wine.sh <setup.exe> <kestrova-sim> <work folder> [<screenshot.png>]
#
# Needs an X display (xvfb-run), wine64, xdotool and ImageMagick's import.
# WINE64 and WINESERVER name the Wine programs (Debian keeps them in /usr/lib/wine).
set -euo pipefail

setup=$(realpath "$1")
simulator=$(realpath "$2")
work=$(realpath -m "$3")
shot=${4:+$(realpath -m "$4")}

WINE64=${WINE64:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
readonly WINDOW_TITLE="КЕСТРОВА"
readonly SETTINGS_RECORD_BYTES=320
# The free-acceleration test the simulator runs when F6 starts it.
readonly TEST_MS=3000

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

# COM1 is the simulator's pseudo-terminal, through a link beside the prefix;
# every other COM port is switched off, so nothing reaches this machine's own
# serial ports. (Without a registry entry, Wine's mount manager would hand each
# COMn a serial device of /dev.)
make_prefix() {
  rm -rf "$work"
  mkdir -p "$work"
  "$WINE64" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot"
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

# The PE header's subsystem field: 2 for a Windows GUI program, 3 for a console
# program, which Windows starts with a console window of its own.
pe_subsystem() {
  local pe
  pe=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -t u2 -j $((pe + 92)) -N 2 "$1" | tr -d ' '
}

install_silently() {
  "$WINE64" "$setup" /S || fail "the installer exited with $?"
  "$WINESERVER" -w
  program_folder=$(unix_path "$(windows_variable ProgramW6432)\\Kestrova")
  data=$(unix_path "$(windows_variable USERPROFILE)\\Kestrova")
  desktop_link=$(unix_path "$(windows_variable USERPROFILE)\\Desktop\\Kestrova.lnk")
  [ -f "$program_folder/kestrova.exe" ] || fail "no kestrova.exe in $program_folder"
  [ -f "$program_folder/uninstall.exe" ] || fail "no uninstaller in $program_folder"
  [ "$(pe_subsystem "$program_folder/kestrova.exe")" = 2 ] ||
    fail "kestrova.exe is a console program: Windows would open a console window beside it"
  local document
  for document in readme.txt produkt.txt licence.rtf; do
    cmp -s "$program_folder/$document" "$data/$document" || fail "$document not in the data folder $data"
  done
  [ -f "$desktop_link" ] || fail "no desktop shortcut"
}

start_simulator() {
  "$simulator" --link "$link" --log "$sim_log" --free-accel-ms "$TEST_MS" >"$work/sim.out" 2>&1 &
  sim_pid=$!
  wait_for 5 grep -q '^ready ' "$work/sim.out" || fail "the simulator did not start: $(cat "$work/sim.out")"
}

# The commands the program sent, one code a line, in order.
commands_sent() { sed -n 's/.* RX \([0-9]*\)$/\1/p' "$sim_log"; }

# Identification first, then a whole live cycle: status, opacity, speed and
# the three temperatures.
polled_live_cycle() {
  commands_sent | tr '\n' ' ' | grep -q '^14 .*10 11 7 6 5 4 '
}

program_window() { xdotool search --name "^$WINDOW_TITLE" 2>/dev/null | head -n 1; }

# Started through the desktop shortcut, so that its working folder is the one
# the program keeps its files in. Wine names every DLL it loads.
start_program() {
  (cd "$work" && WINEDEBUG=+loaddll "$WINE64" start /unix "$desktop_link" >"$work/program.out" 2>&1)
  wait_for 60 polled_live_cycle || fail "no identification and live cycle from the installed program"
  wait_for 20 program_window >/dev/null || fail "no window titled $WINDOW_TITLE"
}

# F6 starts the free-acceleration test; when the instrument reports it done,
# the program asks for its result.
run_free_acceleration() {
  local window
  window=$(program_window)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" F6
  wait_for 10 grep -q ' RX 2$' "$sim_log" || fail "F6 sent no test start"
  wait_for $((TEST_MS / 1000 + 15)) grep -qE ' RX (12|15)$' "$sim_log" ||
    fail "no result request after the free-acceleration test"
  sleep 1 # the result on the screen
  if [ -n "$shot" ]; then
    mkdir -p "$(dirname "$shot")"
    import -window root "$shot"
    echo "screenshot: $shot"
  fi
}

# Alt+F4 is Windows' own close, which Wine turns into the window's close
# command: the program saves its settings and leaves.
close_program() {
  local window
  window=$(program_window)
  xdotool key --window "$window" alt+F4
  wait_for 20 sh -c "! xdotool search --name '^$WINDOW_TITLE' >/dev/null 2>&1" ||
    fail "the program did not close"
  # A program that hangs on its way out after its window went would otherwise
  # hold this wait, and the test, until ctest's own limit.
  timeout 60 "$WINESERVER" -w || fail "the program did not end within 60 s of closing its window"
}

# A text file in Windows-1251: it holds Cyrillic letters (bytes 0xC0 to 0xFF
# there), decodes as Windows-1251, and is not UTF-8.
is_windows_1251_text() {
  local file=$1
  [ -s "$file" ] || return 1
  LC_ALL=C grep -q "$(printf '[\300-\377]')" "$file" || return 1
  iconv -f CP1251 -t UTF-8 "$file" >/dev/null || return 1
  ! iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1
}

# Every DLL and plugin beside the program was loaded by it: the deployment
# carries nothing it does not use.
check_every_dll_loaded() {
  local dll name
  while read -r dll; do
    name=$(basename "$dll")
    grep -qiF "\\$name\"" "$work/program.out" || fail "$name was deployed but never loaded"
  done < <(find "$program_folder" -name '*.dll')
}

check_operator_files() {
  local size
  size=$(stat -c %s "$data/Kestrova.dat" 2>/dev/null || echo none)
  [ "$size" = "$SETTINGS_RECORD_BYTES" ] ||
    fail "Kestrova.dat is $size bytes, not $SETTINGS_RECORD_BYTES"
  is_windows_1251_text "$data/TemplateDef.txt" || fail "TemplateDef.txt is not Windows-1251 text"
  is_windows_1251_text "$data/norma.txt" || fail "norma.txt is not Windows-1251 text"
  if grep -q ' RXJUNK ' "$sim_log"; then fail "bytes that were no command frame reached the simulator"; fi
}

# The operator's own copy of a document survives a second install, and the
# uninstaller takes the program and leaves every file of the data folder.
reinstall_and_uninstall() {
  printf 'own notes\r\n' >"$data/readme.txt"
  local before
  before=$(ls "$data")
  "$WINE64" "$setup" /S || fail "the second install exited with $?"
  "$WINESERVER" -w
  [ "$(cat "$data/readme.txt")" = "$(printf 'own notes\r')" ] || fail "the install overwrote the operator's readme.txt"
  "$WINE64" "$program_folder/uninstall.exe" /S || fail "the uninstaller exited with $?"
  "$WINESERVER" -w # the uninstaller goes on from a copy of itself
  [ ! -e "$program_folder/kestrova.exe" ] || fail "the uninstaller left kestrova.exe"
  [ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
  [ "$(ls "$data")" = "$before" ] || fail "the uninstaller changed the data folder: $(ls "$data")"
}

make_prefix
install_silently
start_simulator
start_program
run_free_acceleration
close_program
check_every_dll_loaded
check_operator_files
reinstall_and_uninstall
echo "installed from $(basename "$setup"): identified, polled, F6 to a result, closed with the files in $data;"
echo "installed again over the operator's documents, uninstalled with the data folder kept"
