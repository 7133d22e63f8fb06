#!/usr/bin/env bash
# Every operator's account set up, not only the installer's: the install runs
# as one Wine user (the administrator who approved it); the program started
# in its own installation folder, as Explorer and the all-users shortcuts
# start it, by that user and then by a second user, each keep their files in
# their own data folder (%USERPROFILE%\Kestrova), made at their first start
# with the documents, and none in the installation folder. (Wine opens no
# shortcut for a user made after the install; the end-to-end leg starts the
# program from the shortcut itself.)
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
# Started as Explorer starts a program opened in its folder: that folder is
# its working folder.
start_in_installation_folder() {
  local lines
  lines=$(wc -l <"$sim_log")
  (cd "$program_folder" && "$WINE64" kestrova.exe >>"$work/program.out" 2>&1 &)
  wait_for 60 polled_live_cycle_after "$lines" || fail "no identification and live cycle from the installed program"
  wait_for 20 program_window >/dev/null || fail "no window titled $WINDOW_TITLE"
}

# The operator's files are in his data folder, and the installation folder
# holds only what the installer put there. (The log line that names the
# folder goes to the debugger output on Windows, which Wine does not show;
# the desk tests check it.)
check_files_of_user() {
  local user=$1 file
  for file in $OPERATOR_FILES; do
    [ -s "$data/$file" ] || fail "$user: no $file in the data folder $data"
  done
  [ ! -e "$program_folder/Kestrova.dat" ] || fail "$user: the program wrote into its installation folder"
  echo "$user: the files are in $(windows_variable USERPROFILE)\\Kestrova"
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
start_in_installation_folder
close_program
check_files_of_user operator2
[ "$(cd "$first_data" && ls -l --time-style=+%s.%N)" = "$first_files" ] ||
  fail "the second user's start changed the first user's data folder"
echo "both users keep their files in their own data folders; the installation folder has none"
