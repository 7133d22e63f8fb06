#!/usr/bin/env bash
# Every operator's account set up, not only the installer's: the install runs
# as one Wine user (the administrator who approved it); the program started
# from its own installation folder, as Explorer starts it there, and then by a
# second user from the all-users desktop shortcut, each keep their files in
# their own data folder (%USERPROFILE%\Kestrova), made at their first start
# with the documents, and none in the installation folder.
#
#   all-users.sh <setup.exe> <kestrova-sim> <work folder>
#
# Needs an X display (xvfb-run), wine64 and xdotool.
set -euo pipefail

setup=$(realpath "$1")
simulator=$(realpath "$2")
work=$(realpath -m "$3")
source "$(dirname "$0")/wine-desk.sh"

readonly OPERATOR_FILES="Kestrova.dat TemplateDef.txt norma.txt readme.txt produkt.txt licence.rtf"
# Qt's log on the program's error output, where Wine hands it to this script.
program_environment="QT_FORCE_STDERR_LOGGING=1"

# Started as Explorer starts a program opened in its folder: that folder is
# its working folder.
start_in_installation_folder() {
  local lines
  lines=$(wc -l <"$sim_log")
  (cd "$program_folder" && env $program_environment "$WINE64" kestrova.exe >>"$work/program.out" 2>&1 &)
  wait_for 60 polled_live_cycle_after "$lines" || fail "no identification and live cycle from the installed program"
  wait_for 20 program_window >/dev/null || fail "no window titled $WINDOW_TITLE"
}

# The operator's files are in his data folder, the log says he works there,
# and the installation folder holds only what the installer put there.
check_files_of_user() {
  local user=$1 file windows_folder
  for file in $OPERATOR_FILES; do
    [ -s "$data/$file" ] || fail "$user: no $file in the data folder $data"
  done
  windows_folder=$(windows_variable USERPROFILE)'\Kestrova'
  grep -qF "working in $windows_folder" "$work/program.out" ||
    fail "$user: the log does not say the program works in $windows_folder"
  [ ! -e "$program_folder/Kestrova.dat" ] || fail "$user: the program wrote into its installation folder"
  echo "$user: the files are in $windows_folder"
}

make_prefix
install_silently
installer_user=$(windows_variable USERNAME)
start_simulator

start_in_installation_folder
close_program
check_files_of_user "$installer_user"
first_data=$data
first_files=$(cd "$first_data" && ls -l --time-style=+%s.%N)

switch_user operator2
[ "$data" != "$first_data" ] || fail "the second user has the first user's profile"
[ ! -e "$data" ] || fail "the second user's data folder exists before his first start"
start_program
close_program
check_files_of_user operator2
[ "$(cd "$first_data" && ls -l --time-style=+%s.%N)" = "$first_files" ] ||
  fail "the second user's start changed the first user's data folder"
echo "both users keep their files in their own data folders; the installation folder has none"
