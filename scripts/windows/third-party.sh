#!/usr/bin/env bash
# Cross-builds, once, what the Windows program links and Debian does not ship
# for mingw-w64: SQLite, libjpeg-turbo, Qt's base modules with the SQLite
# driver, and Qt Charts. Everything goes into the versioned cache folder of
# versions.sh; a complete folder is left as it is.
#
#   third-party.sh            fetch what is missing, build, print the folder
#   third-party.sh --prefix   only print the folder (complete or not)
#   third-party.sh --copy-sources <folder>
#                             copy the sources it was built from into <folder>
#
# QTCHARTS_TARBALL names Qt Charts' release tarball (checked against its SHA-256)
# for a mirror that serves the .dsc of qt6-charts but not its tarballs. JOBS
# caps the parallel compiles (default: the number of cores).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/versions.sh"

JOBS=${JOBS:-$(nproc)}
sources=$WINDOWS_CACHE/sources
work=$WINDOWS_CACHE/work-$WINDOWS_PREFIX_NAME
apt_dir=$WINDOWS_CACHE/apt

step() { echo "== $*"; }

# Every cross build installs into the prefix and finds what it needs there.
cross_cmake_options() {
  echo -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WINDOWS_PREFIX"
  echo -DKESTROVA_WINDOWS_PREFIX="$WINDOWS_PREFIX"
  if command -v ccache >/dev/null; then
    echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
}
toolchain_option() {
  echo -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64-qt.cmake"
}

# The machine's own Debian sources with deb-src entries, in an apt
# configuration of our own: the system's apt configuration and package lists
# stay as they are.
apt_private() {
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
}

prepare_private_apt() {
  [ -d "$apt_dir/lists" ] && return 0
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list"
  else
    : >"$apt_dir/sources.list"
  fi
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed 's/^Types:.*$/Types: deb-src/' "$file" >"$apt_dir/parts/$(basename "$file")"
  done
  apt_private update -qq
}

# package=version → the .dsc that `apt-get source` leaves (no epoch in its name).
dsc_of() {
  echo "$sources/${1%%=*}_$(pinned_version "$1").dsc"
}

# apt checks the signed release file and every hash down to the tarballs.
fetch_source() {
  local pin=$1
  [ -f "$(dsc_of "$pin")" ] && return 0
  prepare_private_apt
  step "Fetching the source package $pin"
  (cd "$sources" && apt_private source --download-only "$pin")
}

# dpkg-source checks the tarballs against the .dsc and applies Debian's patches.
# A folder unpacked whole is kept, so that a build stopped half-way goes on
# where it stopped.
unpack_source() {
  local pin=$1 folder=$2
  [ -f "$folder.unpacked" ] && return 0
  rm -rf "$folder"
  dpkg-source -x "$(dsc_of "$pin")" "$folder" >/dev/null
  touch "$folder.unpacked"
}

# Qt Charts from Debian where the mirror serves its tarballs, else from the
# release tarball named by QTCHARTS_TARBALL, checked against its SHA-256.
unpack_qtcharts() {
  local folder=$1
  [ -f "$folder.unpacked" ] && return 0
  if fetch_source "$QTCHARTS_SOURCE" 2>/dev/null; then
    unpack_source "$QTCHARTS_SOURCE" "$folder"
    return 0
  fi
  rm -f "$sources"/"${QTCHARTS_SOURCE%%=*}"_*
  if [ -z "${QTCHARTS_TARBALL:-}" ]; then
    echo "This mirror has no tarballs of ${QTCHARTS_SOURCE%%=*}: name Qt Charts' release tarball" >&2
    echo "(SHA-256 $QTCHARTS_TARBALL_SHA256) with QTCHARTS_TARBALL=<file>." >&2
    return 1
  fi
  echo "$QTCHARTS_TARBALL_SHA256  $QTCHARTS_TARBALL" | sha256sum --check --quiet
  # Kept with the other sources: the packages deliver what they were built from.
  cp "$QTCHARTS_TARBALL" "$sources/"
  rm -rf "$folder" && mkdir -p "$folder"
  tar -xf "$QTCHARTS_TARBALL" -C "$folder" --strip-components=1
  touch "$folder.unpacked"
}

# Debian's sqlite3 source is SQLite's source tree: its host build makes the
# one-file amalgamation, which is then compiled for Windows into a static
# library that the Qt SQLite driver links, so no sqlite DLL is shipped. No
# extension loading: the archive needs none, and a loader is a way in.
build_sqlite() {
  step "SQLite"
  local source=$work/sqlite3 build=$work/sqlite3-build
  unpack_source "$SQLITE_SOURCE" "$source"
  mkdir -p "$build" "$WINDOWS_PREFIX/lib" "$WINDOWS_PREFIX/include"
  (cd "$build" && "$source/configure" --disable-tcl >configure.log && make sqlite3.c >make.log)
  x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
    -DSQLITE_OMIT_LOAD_EXTENSION -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  rm -f "$WINDOWS_PREFIX/lib/libsqlite3.a"
  x86_64-w64-mingw32-ar rcs "$WINDOWS_PREFIX/lib/libsqlite3.a" "$build/sqlite3.o"
  install -m 644 "$build/sqlite3.h" "$source/src/sqlite3ext.h" "$WINDOWS_PREFIX/include/"
}

# libjpeg-turbo as a static library (the about box decodes its pictures with
# it): one DLL less beside the program.
build_libjpeg() {
  step "libjpeg-turbo"
  local source=$work/libjpeg-turbo build=$work/libjpeg-turbo-build
  unpack_source "$LIBJPEG_SOURCE" "$source"
  # shellcheck disable=SC2046
  cmake -S "$source" -B "$build" $(cross_cmake_options) $(toolchain_option) -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF >"$work/libjpeg-turbo.configure.log"
  cmake --build "$build" -j "$JOBS"
  cmake --install "$build" >/dev/null
}

# qtbase with what the program links: Core, Gui, Widgets, OpenGL (Qt Charts
# draws through it, and the Windows platform plugin of 6.4 does not compile
# without it), PrintSupport, Sql with the SQLite driver over our SQLite, Test.
# Off: what it never uses (network, D-Bus, concurrent), Qt's JPEG plugin (the
# about box decodes its own), and the tablet events, whose Windows side needs
# the wintab header that Debian's "+dfsg" tarball drops. The bundled zlib,
# PCRE2, HarfBuzz, FreeType and libpng are Qt's own copies in the same tarball;
# naming them keeps a mingw library found by chance out of the build.
build_qtbase() {
  step "qtbase"
  local source=$work/qtbase build=$work/qtbase-build host_multiarch
  # Debian's own Qt runs the host tools; asked here, so that --prefix needs no dpkg-dev.
  host_multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  unpack_source "$QTBASE_SOURCE" "$source"
  # shellcheck disable=SC2046
  cmake -S "$source" -B "$build" $(cross_cmake_options) $(toolchain_option) \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$host_multiarch/cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_psql=OFF \
    -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF \
    -DFEATURE_sql_db2=OFF -DFEATURE_printsupport=ON -DFEATURE_opengl=ON -DFEATURE_testlib=ON \
    >"$work/qtbase.configure.log"
  grep -E "SQLite|OpenGL|Printing|PrintSupport" "$work/qtbase.configure.log" || true
  cmake --build "$build" -j "$JOBS"
  cmake --install "$build" >/dev/null
}

# Qt Charts is configured by the installed Qt's own qt-cmake, as every Qt module.
build_qtcharts() {
  step "Qt Charts"
  local source=$work/qtcharts build=$work/qtcharts-build
  unpack_qtcharts "$source"
  # shellcheck disable=SC2046
  "$WINDOWS_PREFIX/bin/qt-cmake" -S "$source" -B "$build" $(cross_cmake_options) \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >"$work/qtcharts.configure.log"
  cmake --build "$build" -j "$JOBS"
  cmake --install "$build" >/dev/null
}

# The licences the packages have to carry: Qt's licence texts, and each
# source package's Debian copyright file.
collect_licences() {
  local licences=$WINDOWS_PREFIX/share/licenses folder
  mkdir -p "$licences"
  for folder in sqlite3 libjpeg-turbo qtbase qtcharts; do
    mkdir -p "$licences/$folder"
    if [ -f "$work/$folder/debian/copyright" ]; then
      cp "$work/$folder/debian/copyright" "$licences/$folder/"
    fi
    if [ -d "$work/$folder/LICENSES" ]; then
      cp "$work/$folder"/LICENSES/*.txt "$licences/$folder/"
    fi
  done
  cp "$work/libjpeg-turbo/LICENSE.md" "$licences/libjpeg-turbo/"
}

# Each source package's .dsc and the files it lists, and Qt Charts' release
# tarball where that was used instead.
copy_sources() {
  local target=$1 pin dsc
  mkdir -p "$target"
  for pin in "$SQLITE_SOURCE" "$LIBJPEG_SOURCE" "$QTBASE_SOURCE" "$QTCHARTS_SOURCE"; do
    dsc=$(dsc_of "$pin")
    [ -f "$dsc" ] || continue
    cp "$dsc" "$target/"
    sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* //p' "$dsc" | while read -r file; do
      cp "$sources/$file" "$target/"
    done
  done
  if [ ! -f "$(dsc_of "$QTCHARTS_SOURCE")" ]; then
    cp "$sources"/qtcharts-*.tar.* "$target/"
  fi
}

timed() {
  local started=$SECONDS
  "$@"
  echo "$1 $((SECONDS - started)) s" | tee -a "$WINDOWS_PREFIX/build-times.txt"
}

main() {
  case "${1:-}" in
    --prefix)
      echo "$WINDOWS_PREFIX"
      return 0
      ;;
    --copy-sources)
      copy_sources "$2"
      return 0
      ;;
  esac
  if [ -f "$WINDOWS_PREFIX_STAMP" ]; then
    echo "Cross-built Qt for Windows: $WINDOWS_PREFIX (complete)"
    return 0
  fi
  mkdir -p "$sources" "$work"
  fetch_source "$SQLITE_SOURCE"
  fetch_source "$LIBJPEG_SOURCE"
  fetch_source "$QTBASE_SOURCE"
  rm -rf "$WINDOWS_PREFIX"
  mkdir -p "$WINDOWS_PREFIX"
  timed build_sqlite
  timed build_libjpeg
  timed build_qtbase
  timed build_qtcharts
  collect_licences
  touch "$WINDOWS_PREFIX_STAMP"
  rm -rf "$work"
  echo "Cross-built Qt for Windows: $WINDOWS_PREFIX"
}

main "$@"
