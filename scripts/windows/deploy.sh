#!/usr/bin/env bash
# Lays out the Windows program in dist/kestrova-<version>-windows-x64/ and packs
# it as a zip: kestrova.exe, the Qt plugins it loads, every DLL that the import
# tables of the two reach (walked, not guessed), the documents and the licences.
#
#   deploy.sh <kestrova.exe> <version> <dist folder> <layer>...
#
# The layers are the folders third-party.sh built (the Qt layer, then the
# PostgreSQL layer); a plugin or DLL is taken from the first that has it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

program=$1
version=$2
dist=$3
shift 3
layers=("$@")
name=kestrova-$version-windows-x64
folder=$dist/$name

readonly TRIPLET=x86_64-w64-mingw32
# Where the mingw-w64 runtime comes from: libstdc++ and libgcc from GCC's posix
# runtime folder, winpthread from the mingw-w64 libraries.
gcc_runtime=$(dirname "$("$TRIPLET-g++-posix" -print-file-name=libstdc++-6.dll)")
readonly MINGW_LIBRARIES=/usr/$TRIPLET/lib
# Where a DLL that the program or a plugin imports may come from: the layers,
# then the runtime. A DLL found in none of them is Windows' own.
dll_folders=()
for layer in "${layers[@]}"; do dll_folders+=("$layer/bin"); done
dll_folders+=("$gcc_runtime" "$MINGW_LIBRARIES")

# The plugins Qt loads by name at run time, which no import table shows:
#   platforms/qwindows         the windows themselves
#   styles/qwindowsvistastyle  the native look of buttons and dialogs
#   sqldrivers/qsqlite         the test archive on the desk (SQLite)
#   sqldrivers/qsqlpsql        the test archive on a station's PostgreSQL server;
#                              it and the DLLs only it imports (libpq, OpenSSL's
#                              two) are loaded only when that engine is chosen
# Printing needs none: Qt 6 has the Windows print support in Qt6PrintSupport.
readonly PLUGINS=(platforms/qwindows styles/qwindowsvistastyle sqldrivers/qsqlite sqldrivers/qsqlpsql)

imports_of() {
  "$TRIPLET-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

# Every DLL of those folders by its name in lower case, the first folder's
# first: Windows finds a DLL without regard to case, and an import table may
# spell it otherwise than the file (libpq's names LIBPQ.dll).
declare -A dll_index=()
index_dlls() {
  local dir file name
  for dir in "${dll_folders[@]}"; do
    for file in "$dir"/*.dll "$dir"/*.DLL; do
      [ -f "$file" ] || continue
      name=$(basename "$file")
      [ -n "${dll_index[${name,,}]:-}" ] || dll_index[${name,,}]=$file
    done
  done
}

find_dll() {
  [ -n "${dll_index[${1,,}]:-}" ] && echo "${dll_index[${1,,}]}"
}

find_plugin() {
  local layer
  for layer in "${layers[@]}"; do
    if [ -f "$layer/plugins/$1.dll" ]; then
      echo "$layer/plugins/$1.dll"
      return 0
    fi
  done
  return 1
}

# Breadth-first over the import tables, starting from the program and the
# plugins; prints each DLL that goes beside the program with the file that
# first imported it, and the Windows DLLs apart, separated by tabs (a path
# may hold spaces).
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
        printf 'deploy\t%s\t%s\n' "$found" "$(basename "$file")"
        queue+=("$found")
      else
        printf 'windows\t%s\t%s\n' "$dll" "$(basename "$file")"
      fi
    done < <(imports_of "$file")
  done
}

copy_program_and_plugins() {
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$program" "$folder/kestrova.exe"
  local plugin found
  for plugin in "${PLUGINS[@]}"; do
    if ! found=$(find_plugin "$plugin"); then
      echo "The plugin $plugin.dll is in none of the layers: ${layers[*]}" >&2
      return 1
    fi
    mkdir -p "$folder/$(dirname "$plugin")"
    cp "$found" "$folder/$plugin.dll"
  done
}

# A DLL that is not ours and not found among Windows' own names would make the
# program fail to start on the operator's PC: stop here instead.
copy_imported_dlls() {
  local -a roots=("$folder/kestrova.exe")
  local plugin kind path importer
  for plugin in "${PLUGINS[@]}"; do roots+=("$folder/$plugin.dll"); done
  : >"$folder.dlls.txt"
  while IFS=$'\t' read -r kind path importer; do
    case "$kind" in
      deploy)
        cp "$path" "$folder/"
        echo "$(basename "$path") (imported by $importer)" >>"$folder.dlls.txt"
        ;;
      windows)
        case "${path,,}" in
          qt6* | lib*) echo "$path, imported by $importer, is nowhere to be found" >&2; return 1 ;;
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

# The GCC Runtime Library Exception as Debian's copyright file of GCC quotes
# it, from its title to its last sentence; without both the deployment stops
# rather than ship a part of it.
gcc_runtime_exception() {
  local copyright=$1 text
  text=$(sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/^requirements of the license of GCC\.$/p' "$copyright")
  if [ -z "$text" ] || [ "$(tail -n 1 <<<"$text")" != "requirements of the license of GCC." ]; then
    echo "No whole GCC Runtime Library Exception in $copyright" >&2
    return 1
  fi
  echo "$text"
}

# What the notice names, each in the folder of its part: the licences of the
# program (MIT) and of the whole (GPL-3.0, and the LGPL-3.0 of Qt's base
# modules, which builds on it), each layer's parts, and the mingw-w64 runtime
# beside the program, from the Debian packages its DLLs were copied from.
copy_documents_and_licences() {
  cp "$root/assets/readme.txt" "$root/assets/produkt.txt" "$root/assets/licence.rtf" "$folder/"
  cp "$root/assets/instrument.jpg" "$folder/"
  local licences=$folder/licences layer
  mkdir -p "$licences"
  cp "$root/LICENSE" "$licences/kestrova-MIT.txt"
  cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.0.txt"
  cp /usr/share/common-licenses/LGPL-3 "$licences/LGPL-3.0.txt"
  for layer in "${layers[@]}"; do
    cp -r "$layer/share/licenses/." "$licences/"
  done
  mkdir -p "$licences/gcc-runtime" "$licences/mingw-w64-runtime"
  cp "/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright" "$licences/gcc-runtime/"
  gcc_runtime_exception "$licences/gcc-runtime/copyright" >"$licences/gcc-runtime/GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt"
  cp "/usr/share/doc/mingw-w64-x86-64-dev/copyright" "$licences/mingw-w64-runtime/"
  write_notice >"$licences/README.txt"
}

# The notice, then what this build was made from: the sources each layer
# recorded, and the Debian packages the runtime DLLs came from.
write_notice() {
  local layer package
  cat "$root/packaging/windows/notice.txt"
  echo
  echo "This build"
  echo "----------"
  echo "Built from these source packages (Debian's unless said otherwise):"
  for layer in "${layers[@]}"; do
    sed -n 's/^source /  /p' "$layer/.recipe"
  done
  echo "The runtime DLLs are copied unchanged from these Debian packages:"
  for package in gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev; do
    dpkg-query -W -f='  ${Package} ${Version}, from the source package ${source:Package} ${source:Version}\n' "$package"
  done
  echo "  (GCC's own source in the first is Debian's gcc-12 of the version its version begins with.)"
}

pack_zip() {
  rm -f "$dist/$name.zip"
  (cd "$dist" && zip -qr9 "$name.zip" "$name")
}

main() {
  index_dlls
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
