#!/usr/bin/env bash
# Upgrades and uninstalls that never leave a half program, under Wine:
# - while the program runs, a silent install and a silent uninstall refuse
#   with a non-zero exit code and change nothing; an interactive install asks
#   in Russian, Retry asks again while the program still runs, Cancel ends it
#   with nothing changed;
# - an install into another folder is remembered: the next silent install
#   goes there;
# - an upgrade takes the files of the version before that this one no longer
#   has;
# - the uninstaller removes exactly the files it installed, and leaves what
#   else is in its folder.
#
#   upgrade.sh <setup.exe> <deployed program folder> <kestrova-sim> <work folder> [<screenshot.png>]
#
# Needs an X display (xvfb-run), wine64, xdotool, makensis and ImageMagick's import.
set -euo pipefail

setup=$(realpath "$1")
deployed=$(realpath "$2")
simulator=$(realpath "$3")
work=$(realpath -m "$4")
shot=${5:+$(realpath -m "$5")}
source "$(dirname "$0")/wine-desk.sh"

readonly UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrova'
# No blank in it: NSIS takes the rest of its command line after /D= as the
# folder, and Wine would quote an argument with a blank.
readonly CHOSEN_FOLDER='C:\KestrovaLane1'
readonly EXIT_PROGRAM_RUNNING=3
readonly OBSOLETE_DLL=libobsolete-1.dll

registry_value() {
  "$WINE64" reg query "$UNINSTALL_KEY" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}

# What an install consists of: every file of the installation folder with its
# checksum, the shortcuts, and the registry entry.
install_state() {
  (cd "$program_folder" && find . -type f -exec sha256sum {} + | LC_ALL=C sort -k 2)
  ls "$desktop_link"
  registry_value InstallLocation
  registry_value DisplayVersion
}

# An earlier version's installer: the same program with one DLL more, which
# this version no longer delivers.
make_earlier_setup() {
  local earlier=$work/earlier
  rm -rf "$earlier"
  cp -r "$deployed" "$earlier"
  echo "an earlier version's library" >"$earlier/$OBSOLETE_DLL"
  makensis -INPUTCHARSET UTF8 -V1 -DVERSION=1.0.0 -DPROGRAM="$earlier" -DOUTFILE="$work/earlier-setup.exe" \
    "$(realpath "$(dirname "$0")/../../packaging/windows/kestrova.nsi")" >/dev/null
}

# The installer's question: before its pages, the only window it shows.
installer_window() { xdotool search --name '^Установка Kestrova' 2>/dev/null | head -n 1; }

# Keys go to the focused window through the X server's test extension: Wine
# does not take keys sent to a window directly from a message box.
press_in_installer() {
  xdotool windowfocus --sync "$(installer_window)" 2>/dev/null || true
  xdotool key "$1"
}

# A silent install and uninstall while the program runs.
refuse_silently_while_running() {
  local before status
  before=$(install_state)
  status=0
  "$WINE64" "$setup" /S || status=$?
  [ "$status" = "$EXIT_PROGRAM_RUNNING" ] || fail "a silent install while the program runs exited with $status"
  # _?= keeps the uninstaller in its folder, so that its exit code is its own.
  status=0
  "$WINE64" "$program_folder/uninstall.exe" /S "_?=$CHOSEN_FOLDER" || status=$?
  [ "$status" = "$EXIT_PROGRAM_RUNNING" ] || fail "a silent uninstall while the program runs exited with $status"
  [ "$(install_state)" = "$before" ] || fail "a refused install or uninstall changed the installation"
  echo "silent install and uninstall refused while the program runs, nothing changed"
}

# The interactive installer asks; Retry asks again while the program runs;
# Cancel ends the installer with nothing changed.
refuse_interactively_while_running() {
  local before status window installer
  before=$(install_state)
  "$WINE64" "$setup" >/dev/null 2>&1 &
  installer=$!
  wait_for 30 installer_window >/dev/null || fail "the installer asked nothing while the program runs"
  window=$(installer_window)
  if [ -n "$shot" ]; then
    mkdir -p "$(dirname "$shot")"
    import -window root "$shot"
    echo "screenshot: $shot"
  fi
  press_in_installer Return # Retry, the default button
  wait_for 10 sh -c "[ \"\$(xdotool search --name '^Установка Kestrova' 2>/dev/null | head -n 1)\" != $window ]" ||
    fail "Retry while the program runs left the question as it was"
  wait_for 10 installer_window >/dev/null || fail "Retry while the program runs did not ask again"
  kill -0 "$installer" 2>/dev/null || fail "Retry while the program runs ended the installer"
  press_in_installer Escape # Cancel
  status=0
  wait "$installer" || status=$?
  [ "$status" = "$EXIT_PROGRAM_RUNNING" ] || fail "the installer cancelled while the program runs exited with $status"
  [ "$(install_state)" = "$before" ] || fail "the cancelled installer changed the installation"
  echo "the interactive installer asked, asked again on Retry, and left everything as it was on Cancel"
}

make_prefix
make_earlier_setup

# The earlier version, installed into a folder of the administrator's choice.
"$WINE64" "$work/earlier-setup.exe" /S "/D=$CHOSEN_FOLDER" || fail "the earlier installer exited with $?"
"$WINESERVER" -w
locate_install
program_folder=$(unix_path "$CHOSEN_FOLDER")
[ -f "$program_folder/$OBSOLETE_DLL" ] || fail "the earlier version was not installed into $CHOSEN_FOLDER"

start_simulator
start_program
refuse_silently_while_running
refuse_interactively_while_running
close_program

# The upgrade goes where the earlier version is, and takes what it no longer has.
"$WINE64" "$setup" /S || fail "the upgrade exited with $?"
"$WINESERVER" -w
[ "$(registry_value InstallLocation)" = "$CHOSEN_FOLDER" ] || fail "the upgrade did not go to $CHOSEN_FOLDER"
[ ! -e "$(unix_path "$(windows_variable ProgramW6432)\\Kestrova")" ] || fail "the upgrade went to Program Files"
[ ! -e "$program_folder/$OBSOLETE_DLL" ] || fail "the upgrade left the earlier version's $OBSOLETE_DLL"
cmp -s "$program_folder/kestrova.exe" "$deployed/kestrova.exe" || fail "the upgrade did not put the new kestrova.exe in place"
echo "the upgrade went to $CHOSEN_FOLDER and left nothing of the earlier version"

# The uninstaller takes exactly its own files.
echo "an operator's note" >"$program_folder/notes.txt"
echo "another program's library" >"$program_folder/platforms/other.dll"
"$WINE64" "$program_folder/uninstall.exe" /S || fail "the uninstaller exited with $?"
"$WINESERVER" -w
left=$(cd "$program_folder" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./notes.txt ./platforms/other.dll " ] || fail "the uninstaller left or took the wrong files: $left"
[ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
[ -z "$(registry_value InstallLocation)" ] || fail "the uninstaller left its registry entry"
echo "the uninstaller took exactly its own files and left notes.txt and platforms/other.dll"
