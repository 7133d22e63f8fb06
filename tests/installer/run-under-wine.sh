#!/usr/bin/env bash
# The Windows installer end to end under Wine, as an operator meets it: a fresh
# prefix, a silent install, the program started from the all-users desktop
# shortcut with the simulator as COM1, identification and live readings, F6 to
# a free-acceleration result, a screenshot, and the close with the operator's
# files in his data folder; then an install over it and the uninstaller, both
# of which leave the operator's files alone.
#
#   run-under-wine.sh <setup.exe> <kestrova-sim> <work folder> [<screenshot.png>]
#
# Needs an X display (xvfb-run), wine64, xdotool and ImageMagick's import.
set -euo pipefail

setup=$(realpath "$1")
simulator=$(realpath "$2")
work=$(realpath -m "$3")
shot=${4:+$(realpath -m "$4")}
source "$(dirname "$0")/wine-desk.sh"

readonly SETTINGS_RECORD_BYTES=320
# The free-acceleration test the simulator runs when F6 starts it.
readonly TEST_MS=3000

# The PE header's subsystem field: 2 for a Windows GUI program, 3 for a console
# program, which Windows starts with a console window of its own.
pe_subsystem() {
  local pe
  pe=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -t u2 -j $((pe + 92)) -N 2 "$1" | tr -d ' '
}

# The icon and the version Explorer shows come from the program's resources.
check_program_file() {
  [ "$(pe_subsystem "$program_folder/kestrova.exe")" = 2 ] ||
    fail "kestrova.exe is a console program: Windows would open a console window beside it"
  local resources=$work/kestrova.rc version
  x86_64-w64-mingw32-windres -i "$program_folder/kestrova.exe" -O rc -o "$resources" ||
    fail "the resources of kestrova.exe could not be read"
  # windres writes the icon group back as type 14 with its sizes.
  grep -q 'RT_GROUP_ICON' "$resources" || fail "kestrova.exe has no icon"
  grep -q 'Has 4 elements' "$resources" || fail "kestrova.exe's icon lacks some of its four sizes"
  version=$(sed -n 's/^project(kestrova VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
  grep -q "VALUE \"ProductVersion\", \"$version\"" "$resources" ||
    fail "kestrova.exe does not carry the version $version: $(grep -i version "$resources")"
}

# The result on the screen, as the operator sees it.
take_screenshot() {
  [ -n "$shot" ] || return 0
  sleep 1 # the result drawn
  mkdir -p "$(dirname "$shot")"
  import -window root "$shot"
  echo "screenshot: $shot"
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
# carries nothing it does not use. PostgreSQL's client and the driver over it
# load only when the archive is kept on a server, which this leg does not do.
readonly LOADED_ONLY_WITH_POSTGRESQL="qsqlpsql.dll libpq.dll libssl-3-x64.dll libcrypto-3-x64.dll"
check_every_dll_loaded() {
  local dll name
  while read -r dll; do
    name=$(basename "$dll")
    case " $LOADED_ONLY_WITH_POSTGRESQL " in *" $name "*) continue ;; esac
    grep -qiF "\\$name\"" "$work/program.out" || fail "$name was deployed but never loaded"
  done < <(find "$program_folder" -name '*.dll')
}

check_operator_files() {
  local size document
  size=$(stat -c %s "$data/Kestrova.dat" 2>/dev/null || echo none)
  [ "$size" = "$SETTINGS_RECORD_BYTES" ] ||
    fail "Kestrova.dat is $size bytes, not $SETTINGS_RECORD_BYTES"
  is_windows_1251_text "$data/TemplateDef.txt" || fail "TemplateDef.txt is not Windows-1251 text"
  is_windows_1251_text "$data/norma.txt" || fail "norma.txt is not Windows-1251 text"
  for document in readme.txt produkt.txt licence.rtf; do
    cmp -s "$program_folder/$document" "$data/$document" || fail "$document not copied into the data folder $data"
  done
  [ ! -e "$program_folder/Kestrova.dat" ] || fail "the program wrote its settings into the installation folder"
  if grep -q ' RXJUNK ' "$sim_log"; then fail "bytes that were no command frame reached the simulator"; fi
}

# The operator's own copy of a document survives a second install, and the
# uninstaller takes the program and leaves every file of the data folder.
reinstall_and_uninstall() {
  printf 'own notes\r\n' >"$data/readme.txt"
  local before
  before=$(ls "$data")
  install_silently
  [ "$(cat "$data/readme.txt")" = "$(printf 'own notes\r')" ] || fail "the install overwrote the operator's readme.txt"
  # Wine's errors are kept for a failure to show: the uninstaller once exited
  # with 1 here, and nothing said why.
  WINEDEBUG=err+all "$WINE64" "$program_folder/uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
    fail "the uninstaller exited with $?; Wine said: $(tail -n 20 "$work/uninstall.log")"
  "$WINESERVER" -w # the uninstaller goes on from a copy of itself
  [ ! -e "$program_folder/kestrova.exe" ] || fail "the uninstaller left kestrova.exe"
  [ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
  [ "$(ls "$data")" = "$before" ] || fail "the uninstaller changed the data folder: $(ls "$data")"
}

make_prefix
install_silently
check_program_file
start_simulator --free-accel-ms "$TEST_MS"
program_environment="WINEDEBUG=+loaddll"
start_program
program_environment=""
run_free_acceleration "$TEST_MS"
take_screenshot
close_program
check_every_dll_loaded
check_operator_files
reinstall_and_uninstall
echo "installed from $(basename "$setup"): identified, polled, F6 to a result, closed with the files in $data;"
echo "installed again over the operator's documents, uninstalled with the data folder kept"
