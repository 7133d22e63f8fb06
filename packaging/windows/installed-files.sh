#!/bin/sh
# Writes the NSIS macro RemoveInstalledFiles for the uninstaller: a Delete for
# each file of the deployed program folder, then an RMDir for each of its
# folders, deepest first, so that the uninstaller takes exactly what the
# installer put there and a folder only when nothing else is left in it.
# kestrova.nsi runs it when it is compiled.
#
#   installed-files.sh <deployed program folder>
set -eu
folder=$1
[ -f "$folder/kestrova.exe" ] || { echo "installed-files.sh: no kestrova.exe in $folder" >&2; exit 1; }

echo '!macro RemoveInstalledFiles'
(cd "$folder" && find . -type f | LC_ALL=C sort) | while IFS= read -r file; do
  printf '  Delete "$INSTDIR\\%s"\n' "$(printf '%s' "${file#./}" | tr '/' '\\')"
done
(cd "$folder" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while IFS= read -r dir; do
  printf '  RMDir "$INSTDIR\\%s"\n' "$(printf '%s' "${dir#./}" | tr '/' '\\')"
done
echo '!macroend'
