#!/usr/bin/env bash
# Lays out the Windows program in dist/kestrova-<version>-windows-x64/ and packs
# it as a zip: kestrova.exe, the Qt plugins it loads, every DLL that the import
# tables of the two reach (walked, not guessed), the documents and the licences.
#
#   deploy.sh <kestrova.exe> <cross-built Qt prefix> <version> <dist folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

program=$1
prefix=$2
version=$3
dist=$4
name=kestrova-$version-windows-x64
folder=$dist/$name

readonly TRIPLET=x86_64-w64-mingw32
# Where a DLL that the program or a plugin imports may come from: the cross-built
# Qt, then the mingw-w64 runtime (libstdc++, libgcc, winpthread). A DLL found in
# none of them is Windows' own.
dll_folders=(
  "$prefix/bin"
  "$(dirname "$("$TRIPLET-g++-posix" -print-file-name=libstdc++-6.dll)")"
  "/usr/$TRIPLET/lib"
)

# The plugins Qt loads by name at run time, which no import table shows:
#   platforms/qwindows       the windows themselves
#   styles/qwindowsvistastyle  the native look of buttons and dialogs
#   sqldrivers/qsqlite       the test archive on the desk (SQLite)
# Printing needs none: Qt 6 has the Windows print support in Qt6PrintSupport.
readonly PLUGINS=(platforms/qwindows styles/qwindowsvistastyle sqldrivers/qsqlite)

imports_of() {
  "$TRIPLET-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

find_dll() {
  local dll=$1 dir
  for dir in "${dll_folders[@]}"; do
    if [ -f "$dir/$dll" ]; then
      echo "$dir/$dll"
      return 0
    fi
  done
  return 1
}

# Breadth-first over the import tables, starting from the program and the
# plugins; prints each DLL that goes beside the program with the file that
# first imported it, and the Windows DLLs apart.
walk_imports() {
  local -a queue=("$@")
  local -A seen=()
  local file dll found
  while [ "${#queue[@]}" -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
      [ -n "${seen[${dll,,}]:-}" ] && continue
      seen[${dll,,}]=1
      if found=$(find_dll "$dll"); then
        echo "deploy $found $(basename "$file")"
        queue+=("$found")
      else
        echo "windows $dll $(basename "$file")"
      fi
    done < <(imports_of "$file")
  done
}

copy_program_and_plugins() {
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$program" "$folder/kestrova.exe"
  local plugin
  for plugin in "${PLUGINS[@]}"; do
    mkdir -p "$folder/$(dirname "$plugin")"
    cp "$prefix/plugins/$plugin.dll" "$folder/$plugin.dll"
  done
}

# A DLL that is not ours and not found among Windows' own names would make the
# program fail to start on the operator's PC: stop here instead.
copy_imported_dlls() {
  local -a roots=("$folder/kestrova.exe")
  local plugin kind path importer
  for plugin in "${PLUGINS[@]}"; do roots+=("$folder/$plugin.dll"); done
  : >"$folder.dlls.txt"
  while read -r kind path importer; do
    case "$kind" in
      deploy)
        cp "$path" "$folder/"
        echo "$(basename "$path") (imported by $importer)" >>"$folder.dlls.txt"
        ;;
      windows)
        case "${path,,}" in
          qt6*|lib*) echo "$path, imported by $importer, is nowhere to be found" >&2; return 1 ;;
        esac
        echo "$path (Windows, imported by $importer)" >>"$folder.dlls.txt"
        ;;
    esac
  done < <(walk_imports "${roots[@]}")
}

# Qt's own dialogs in Russian: Debian's translation files are the same on every
# platform. qt.conf tells Qt where they are beside the program.
copy_translations() {
  local translation=/usr/share/qt6/translations/qtbase_ru.qm
  [ -f "$translation" ] || return 0
  mkdir -p "$folder/translations"
  cp "$translation" "$folder/translations/"
  printf '[Paths]\r\nPrefix=.\r\nTranslations=translations\r\n' >"$folder/qt.conf"
}

copy_documents_and_licences() {
  cp "$root/assets/readme.txt" "$root/assets/produkt.txt" "$root/assets/licence.rtf" "$folder/"
  cp "$root/assets/instrument.jpg" "$folder/"
  local licences=$folder/licences
  mkdir -p "$licences"
  cp "$root/LICENSE" "$licences/kestrova-MIT.txt"
  cp "$root/packaging/windows/notice.txt" "$licences/README.txt"
  cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.0.txt"
  cp -r "$prefix/share/licenses/." "$licences/"
}

pack_zip() {
  rm -f "$dist/$name.zip"
  (cd "$dist" && zip -qr9 "$name.zip" "$name")
}

main() {
  copy_program_and_plugins
  copy_imported_dlls
  copy_translations
  copy_documents_and_licences
  pack_zip
  echo "DLLs beside the program and the Windows DLLs they import ($folder.dlls.txt):"
  sed 's/^/  /' "$folder.dlls.txt"
  ls -l "$dist/$name.zip"
}

main
