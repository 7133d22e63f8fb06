#!/usr/bin/env bash
# Cross-builds, once, what the Windows program needs and Debian does not ship
# for mingw-w64, in two layers of the cache folder WINDOWS_CACHE:
#
#   the Qt layer          SQLite, libjpeg-turbo, Qt's base modules with the
#                         SQLite driver, Qt Charts
#   the PostgreSQL layer  OpenSSL, libpq and Qt's PostgreSQL driver, built
#                         against the Qt layer
#
# A layer's folder is named by its key: the versions of its sources and a hash
# of its recipe, that is the functions that build it (as bash prints them, so
# comments and layout do not count), the toolchain files, the mingw-w64
# compilers and the host Qt that runs moc and rcc; the PostgreSQL layer's key
# also holds the Qt layer's name. A complete layer is reused as it is, so an
# update of libpq rebuilds the PostgreSQL layer (minutes) and never Qt (most of
# an hour).
#
#   third-party.sh                      fetch what is missing, build what is missing
#   third-party.sh --fetch              only fetch and check the sources
#   third-party.sh --prefix             print the Qt layer's folder (complete or not)
#   third-party.sh --postgresql-prefix  print the PostgreSQL layer's folder
#   third-party.sh --layers             print both, the Qt layer first
#   third-party.sh --recipe qt|postgresql
#                                       print what the layer's key is made of
#   third-party.sh --copy-sources <folder>
#                                       copy the sources both layers are built from
#
# QTCHARTS_TARBALL names Qt Charts' release tarball (checked against its SHA-256)
# for a mirror that serves the .dsc of qt6-charts but not its tarballs. JOBS
# caps the parallel compiles (default: the number of cores).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/versions.sh"

# Absolute, as every build installs into it.
WINDOWS_CACHE=$(realpath -ms "${WINDOWS_CACHE:-$HOME/.cache/kestrova}")
JOBS=${JOBS:-$(nproc)}
sources=$WINDOWS_CACHE/sources
apt_dir=$WINDOWS_CACHE/apt
# Set by set_layer_names, and by the build of each layer.
qt_prefix=""
postgresql_prefix=""
work=""
# Links without spaces to folders with them (spaceless); made per run.
links=""

# What runs during a build and shapes what it makes, beside the sources.
readonly HOST_PACKAGES=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
                        binutils-mingw-w64-x86-64 qt6-base-dev)
# The functions whose text is each layer's recipe (see the key below).
readonly QT_LAYER_STEPS=(cross_cmake_options toolchain_option unpack_source unpack_qtcharts build_sqlite
                         build_libjpeg build_qtbase build_qtcharts collect_qt_licences)
readonly POSTGRESQL_LAYER_STEPS=(cross_cmake_options unpack_source build_openssl build_libpq build_qsqlpsql
                                 collect_postgresql_licences)

step() { echo "== $*"; }
sha256_of() { sha256sum "$1" | cut -d' ' -f1; }

# --- Pins -------------------------------------------------------------------

# A pin is package=version, the version as apt knows it (with its epoch).
package_of() { echo "${1%%=*}"; }
version_of() { echo "${1#*=}"; }
# File and folder names carry no epoch.
without_epoch() { echo "${1#*:}"; }

# Written when the mirror no longer served a pin: the version taken in its
# place and the SHA-256 of that version's .dsc, one a line. (The helpers of
# --prefix keep to parameter expansion: cmake runs it at every configure.)
served_record() {
  local package=${1%%=*} version=${1#*=}
  echo "$sources/${package}_${version#*:}.served-instead"
}

# The version a pin stands for in this cache: the pinned one, or the one a
# fetch took in its place.
version_in_use() {
  local package=${1%%=*} version=${1#*=}
  local record=$sources/${package}_${version#*:}.served-instead
  if [ -f "$record" ]; then
    sed -n 1p "$record"
  else
    echo "$version"
  fi
}

dsc_in_use() {
  local version
  version=$(version_in_use "$1")
  echo "$sources/${1%%=*}_${version#*:}.dsc"
}

expected_dsc_sha256() {
  local record
  record=$(served_record "$1")
  if [ -f "$record" ]; then
    sed -n 2p "$record"
  else
    echo "${PINNED_DSC_SHA256[${1%%=*}]:-}"
  fi
}

# The files a .dsc lists, as "sha256 size name" lines.
dsc_files() {
  sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$1"
}

# The .dsc in use is the one expected, and every file it lists is here whole.
source_intact() {
  local pin=$1 dsc expected sha file
  dsc=$(dsc_in_use "$pin")
  expected=$(expected_dsc_sha256 "$pin")
  [ -f "$dsc" ] && [ -n "$expected" ] && [ "$(sha256_of "$dsc")" = "$expected" ] || return 1
  while read -r sha _ file; do
    [ -f "$sources/$file" ] && [ "$(sha256_of "$sources/$file")" = "$sha" ] || return 1
  done < <(dsc_files "$dsc")
}

# Qt Charts' release tarball in the sources folder, if one stands in for
# Debian's qt6-charts there; once it does, it is kept, so that Qt's key does
# not change under a finished build when the mirror starts serving Debian's.
qtcharts_release_tarball() {
  local tarball
  for tarball in "$sources"/qtcharts-*.tar.*; do
    [ -f "$tarball" ] || continue
    if [ "$(sha256_of "$tarball")" = "$QTCHARTS_TARBALL_SHA256" ]; then
      echo "$tarball"
      return 0
    fi
  done
}

qtcharts_in_use() {
  if [ -n "$(qtcharts_release_tarball)" ]; then
    echo "$QTCHARTS_RELEASE-release"
  else
    name_version "$QTCHARTS_SOURCE"
  fi
}

# --- The key of each layer --------------------------------------------------

# A package that is not installed is left out, which changes the key as well.
host_tools() {
  dpkg-query -W -f='host ${Package} ${Version}\n' "${HOST_PACKAGES[@]}" 2>/dev/null | sort || true
}

# A file of the recipe without its comments and blank lines.
recipe_file() {
  echo "file $1"
  sed -e '/^[[:space:]]*#/d' -e '/^[[:space:]]*$/d' "$root/$1"
}

qt_layer_recipe() {
  local pin
  echo "The Qt layer of the Windows build"
  for pin in "$SQLITE_SOURCE" "$LIBJPEG_SOURCE" "$QTBASE_SOURCE"; do
    echo "source ${pin%%=*} $(version_in_use "$pin")"
  done
  if [ -n "$(qtcharts_release_tarball)" ]; then
    echo "source qtcharts $QTCHARTS_RELEASE release tarball $QTCHARTS_TARBALL_SHA256"
  else
    echo "source qt6-charts $(version_in_use "$QTCHARTS_SOURCE")"
  fi
  host_tools
  recipe_file cmake/mingw-w64-x86_64-compilers.cmake
  recipe_file cmake/mingw-w64-x86_64-qt.cmake
  declare -f "${QT_LAYER_STEPS[@]}"
}

postgresql_layer_recipe() {
  local pin
  echo "The PostgreSQL layer of the Windows build, on ${qt_prefix##*/}"
  for pin in "$OPENSSL_SOURCE" "$POSTGRESQL_SOURCE"; do
    echo "source ${pin%%=*} $(version_in_use "$pin")"
  done
  declare -f "${POSTGRESQL_LAYER_STEPS[@]}"
}

short_hash() { sha256sum | cut -c1-12; }
name_version() {
  local version
  version=$(version_in_use "$1")
  echo "${version#*:}"
}

set_qt_layer_name() {
  qt_prefix=$WINDOWS_CACHE/mingw64-qt$(name_version "$QTBASE_SOURCE")-charts$(qtcharts_in_use)
  qt_prefix+=-jpeg$(name_version "$LIBJPEG_SOURCE")-sqlite$(name_version "$SQLITE_SOURCE")
  qt_prefix+=-$(qt_layer_recipe | short_hash)
}

set_layer_names() {
  set_qt_layer_name
  postgresql_prefix=$WINDOWS_CACHE/mingw64-postgresql$(name_version "$POSTGRESQL_SOURCE")
  postgresql_prefix+=-openssl$(name_version "$OPENSSL_SOURCE")-$(postgresql_layer_recipe | short_hash)
}

# --- Fetching the sources ---------------------------------------------------

# One run at a time per cache: two would fetch and build into the same folders.
take_lock() {
  mkdir -p "$WINDOWS_CACHE"
  exec 9>>"$WINDOWS_CACHE/.lock"
  if ! flock -n 9; then
    step "Another run is using $WINDOWS_CACHE; waiting for it to end"
    flock 9
  fi
}

# The machine's own Debian sources with deb-src entries, in an apt
# configuration of our own: the system's apt configuration and package lists
# stay as they are. Called by name, so that a test can put its own on PATH.
apt_private() {
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
}
apt_cache_private() {
  apt-cache -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
}

# The stamp follows a whole update: lists cut short by an interruption are
# fetched again.
prepare_private_apt() {
  [ -f "$apt_dir/updated" ] && return 0
  rm -rf "$apt_dir"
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
  touch "$apt_dir/updated"
}

# apt checks the signed release file and every hash down to the tarballs. It
# downloads into a folder of its own, and the .dsc goes into the sources folder
# last: a .dsc there means its files are there, and a download cut short
# leaves nothing that a later run would take for a source.
download_source() {
  local package=$1 version=$2 folder file
  folder=$(mktemp -d "$sources/.download.XXXXXX")
  if ! (cd "$folder" && apt_private source --download-only "$package=$version") >"$folder.log" 2>&1; then
    sed -n 's/^E: /   /p' "$folder.log" | head -n 3 >&2
    rm -rf "$folder" "$folder.log"
    return 1
  fi
  for file in "$folder"/*; do
    case "$file" in
      *.dsc) ;;
      *) mv -f "$file" "$sources/" ;;
    esac
  done
  mv -f "$folder"/*.dsc "$sources/"
  rm -rf "$folder" "$folder.log"
}

# The same version with another .dsc is another source: it is refused, and
# its .dsc removed so that nothing later takes it.
check_pinned_dsc() {
  local pin=$1 package dsc sha pinned
  package=$(package_of "$pin")
  dsc=$(dsc_in_use "$pin")
  sha=$(sha256_of "$dsc")
  pinned=${PINNED_DSC_SHA256[$package]:-}
  if [ "$sha" = "$pinned" ] && source_intact "$pin"; then
    return 0
  fi
  rm -f "$dsc"
  if [ -z "$pinned" ]; then
    echo "REFUSED: scripts/windows/versions.sh pins no .dsc SHA-256 for $package. After checking" >&2
    echo "the source, add [$package]=$sha to PINNED_DSC_SHA256." >&2
  else
    echo "REFUSED: the .dsc of $pin from this mirror has SHA-256 $sha, but" >&2
    echo "scripts/windows/versions.sh pins $pinned: it is not the source this build is pinned to," >&2
    echo "and nothing is built from it." >&2
  fi
  return 1
}

# Debian versions newest first, as dpkg orders them ("~" before everything).
newest_first() {
  local -a versions=()
  local i j version
  mapfile -t versions
  for ((i = 1; i < ${#versions[@]}; i++)); do
    version=${versions[i]}
    j=$i
    while [ "$j" -gt 0 ] && dpkg --compare-versions "${versions[j - 1]}" lt "$version"; do
      versions[j]=${versions[j - 1]}
      j=$((j - 1))
    done
    versions[j]=$version
  done
  [ "${#versions[@]}" -eq 0 ] || printf '%s\n' "${versions[@]}"
}

served_versions() {
  apt_cache_private showsrc "$1" 2>/dev/null |
    awk -v package="$1" '/^Package: / { name = $2 } /^Version: / && name == package { print $2 }' |
    sort -u | newest_first
}

# Debian drops a version from its mirrors when an update replaces it: the
# build then takes the newest version the mirror serves that downloads,
# records it beside the sources (so the cache folder's name carries it and
# later runs take the same), and says so.
fetch_served_version() {
  local pin=$1 package pinned version sha
  package=$(package_of "$pin")
  pinned=$(version_of "$pin")
  step "$package $pinned, pinned in versions.sh, does not download from this mirror;" \
    "looking for the newest version it serves"
  # The lists may be older than the mirror's change.
  apt_private update -qq || echo "   (the package lists could not be updated; using the ones there are)"
  while read -r version; do
    [ "$version" = "$pinned" ] && continue
    step "Fetching the source package $package=$version"
    download_source "$package" "$version" || continue
    sha=$(sha256_of "$sources/${package}_$(without_epoch "$version").dsc")
    printf '%s\n%s\n' "$version" "$sha" >"$(served_record "$pin").part"
    mv -f "$(served_record "$pin").part" "$(served_record "$pin")"
    if ! source_intact "$pin"; then
      rm -f "$(served_record "$pin")"
      return 1
    fi
    local relation=newer
    dpkg --compare-versions "$version" lt "$pinned" && relation=OLDER
    echo "NOTE: $package is built from $version, $relation than the pinned $pinned, which this"
    echo "      mirror no longer serves; the cache folder's name says $(without_epoch "$version")."
    echo "      To pin it, set $package=$version in scripts/windows/versions.sh, with"
    echo "      [$package]=$sha."
    return 0
  done < <(served_versions "$package")
  echo "No version of $package that this mirror lists downloads." >&2
  return 1
}

# A source already here and whole is not fetched again.
fetch_source() {
  local pin=$1 package
  package=$(package_of "$pin")
  source_intact "$pin" && return 0
  prepare_private_apt
  # A version taken in a pin's place before, and gone or changed since:
  # the choice is made again, from the pin.
  if [ -f "$(served_record "$pin")" ]; then
    step "Fetching the source package $package=$(version_in_use "$pin") (in place of the pinned $(version_of "$pin"))"
    if download_source "$package" "$(version_in_use "$pin")" && source_intact "$pin"; then
      return 0
    fi
    rm -f "$(served_record "$pin")"
  fi
  step "Fetching the source package $pin"
  if download_source "$package" "$(version_of "$pin")"; then
    check_pinned_dsc "$pin"
    return
  fi
  fetch_served_version "$pin"
}

# Qt Charts from Debian where the mirror serves its tarballs, else from the
# release tarball named by QTCHARTS_TARBALL, checked against its SHA-256 and
# kept with the other sources: the packages deliver what they were built from.
fetch_qtcharts() {
  [ -n "$(qtcharts_release_tarball)" ] && return 0
  fetch_source "$QTCHARTS_SOURCE" && return 0
  step "Qt Charts comes from its release tarball instead of Debian's qt6-charts"
  if [ -z "${QTCHARTS_TARBALL:-}" ]; then
    echo "This mirror has no tarballs of $(package_of "$QTCHARTS_SOURCE"): name Qt Charts' release tarball" >&2
    echo "(SHA-256 $QTCHARTS_TARBALL_SHA256) with QTCHARTS_TARBALL=<file>." >&2
    return 1
  fi
  if [ "$(sha256_of "$QTCHARTS_TARBALL")" != "$QTCHARTS_TARBALL_SHA256" ]; then
    echo "REFUSED: $QTCHARTS_TARBALL is not Qt Charts' release tarball (SHA-256 $QTCHARTS_TARBALL_SHA256)." >&2
    return 1
  fi
  cp "$QTCHARTS_TARBALL" "$sources/.qtcharts.part"
  mv -f "$sources/.qtcharts.part" "$sources/$(basename "$QTCHARTS_TARBALL")"
}

fetch_all_sources() {
  mkdir -p "$sources"
  # Left by a run that was stopped while downloading; this run holds the lock.
  rm -rf "$sources"/.download.* "$sources"/.qtcharts.part "$sources"/*.part
  fetch_source "$SQLITE_SOURCE"
  fetch_source "$LIBJPEG_SOURCE"
  fetch_source "$QTBASE_SOURCE"
  fetch_qtcharts
  fetch_source "$OPENSSL_SOURCE"
  fetch_source "$POSTGRESQL_SOURCE"
}

# --- Build steps shared by the layers ---------------------------------------

# make splits its variables at spaces, and the makefiles of autoconf and of
# OpenSSL hold the source, build and install folders in them: those builds
# are given a link without spaces to a folder whose path has some.
spaceless() {
  local path=$1 link
  case "$path" in
    *[[:space:]]*) ;;
    *)
      echo "$path"
      return 0
      ;;
  esac
  link=$links/$(printf '%s' "$path" | sha256sum | cut -c1-16)
  ln -sfn "$path" "$link"
  echo "$link"
}

# Every cross build installs into its layer and finds Qt's in the Qt layer;
# one option a line, for mapfile.
cross_cmake_options() {
  printf '%s\n' -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$1" \
    "-DKESTROVA_WINDOWS_PREFIX=$qt_prefix"
  if command -v ccache >/dev/null; then
    printf '%s\n' -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
}
toolchain_option() {
  echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64-x86_64-qt.cmake"
}

# dpkg-source checks the tarballs against the .dsc and applies Debian's patches.
# A folder unpacked whole is kept, so that a build stopped half-way goes on
# where it stopped. Its output goes to a log: apt has checked the .dsc against
# the signed release file, and dpkg-source's own look at the signature, which
# wants Debian's keyring, would only warn.
unpack_source() {
  local pin=$1 folder=$2
  [ -f "$folder.unpacked" ] && return 0
  rm -rf "$folder"
  logged "$folder.unpack.log" dpkg-source -x "$(dsc_in_use "$pin")" "$folder"
  touch "$folder.unpacked"
}

# A step's output goes to its log, kept in the work folder; a failure shows
# the end of it.
logged() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "(the whole output: $log)" >&2
    return 1
  fi
}

imports_of() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

timed() {
  local prefix=$1 started=$SECONDS
  shift
  "$@"
  echo "$1 $((SECONDS - started)) s" | tee -a "$prefix/build-times.txt"
}

# --- The Qt layer -----------------------------------------------------------

# Debian's sqlite3 source is SQLite's source tree: its host build makes the
# one-file amalgamation, which is then compiled for Windows into a static
# library that the Qt SQLite driver links, so no sqlite DLL is shipped. No
# extension loading: the archive needs none, and a loader is a way in.
build_sqlite() {
  step "SQLite"
  local source build
  source=$(spaceless "$work")/sqlite3
  build=$(spaceless "$work")/sqlite3-build
  unpack_source "$SQLITE_SOURCE" "$source"
  mkdir -p "$build" "$qt_prefix/lib" "$qt_prefix/include"
  (cd "$build" && "$source/configure" --disable-tcl >configure.log && make sqlite3.c >make.log)
  x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
    -DSQLITE_OMIT_LOAD_EXTENSION -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  rm -f "$qt_prefix/lib/libsqlite3.a"
  x86_64-w64-mingw32-ar rcs "$qt_prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  install -m 644 "$build/sqlite3.h" "$source/src/sqlite3ext.h" "$qt_prefix/include/"
}

# libjpeg-turbo as a static library (the about box decodes its pictures with
# it): one DLL less beside the program.
build_libjpeg() {
  step "libjpeg-turbo"
  local source=$work/libjpeg-turbo build=$work/libjpeg-turbo-build
  local -a options
  unpack_source "$LIBJPEG_SOURCE" "$source"
  mapfile -t options < <(cross_cmake_options "$qt_prefix" && toolchain_option)
  cmake -S "$source" -B "$build" "${options[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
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
# naming them keeps a mingw library found by chance out of the build. The
# PostgreSQL driver is built in its own layer, against this one.
build_qtbase() {
  step "qtbase"
  local source=$work/qtbase build=$work/qtbase-build host_multiarch
  local -a options
  # Debian's own Qt runs the host tools; asked here, so that --prefix needs no dpkg-dev.
  host_multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  unpack_source "$QTBASE_SOURCE" "$source"
  mapfile -t options < <(cross_cmake_options "$qt_prefix" && toolchain_option)
  cmake -S "$source" -B "$build" "${options[@]}" \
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

# Qt Charts from Debian's source where it downloaded, else from the release
# tarball that stands in for it.
unpack_qtcharts() {
  local folder=$1 tarball
  [ -f "$folder.unpacked" ] && return 0
  tarball=$(qtcharts_release_tarball)
  if [ -z "$tarball" ]; then
    unpack_source "$QTCHARTS_SOURCE" "$folder"
    return 0
  fi
  rm -rf "$folder" && mkdir -p "$folder"
  tar -xf "$tarball" -C "$folder" --strip-components=1
  touch "$folder.unpacked"
}

# Qt Charts is configured through the installed Qt's own toolchain file, as
# every Qt module. That is what Qt's qt-cmake script does, called here by hand
# because the script cuts its own path at spaces; the toolchain it loads is
# named too, as this tree's, since Qt's file holds the path of the tree it was
# built from.
build_qtcharts() {
  step "Qt Charts"
  local source=$work/qtcharts build=$work/qtcharts-build
  local -a options
  unpack_qtcharts "$source"
  mapfile -t options < <(cross_cmake_options "$qt_prefix")
  cmake -S "$source" -B "$build" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64-qt.cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >"$work/qtcharts.configure.log"
  cmake --build "$build" -j "$JOBS"
  cmake --install "$build" >/dev/null
}

# The licences the packages have to carry: Qt's licence texts, and each
# source package's Debian copyright file.
collect_qt_licences() {
  local licences=$qt_prefix/share/licenses folder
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

build_qt_layer() {
  if [ -f "$qt_prefix/.complete" ]; then
    echo "Qt for Windows: $qt_prefix (complete)"
    return 0
  fi
  step "Building Qt for Windows into $qt_prefix"
  work=$WINDOWS_CACHE/work-$(basename "$qt_prefix")
  mkdir -p "$work"
  rm -rf "$qt_prefix"
  mkdir -p "$qt_prefix"
  timed "$qt_prefix" build_sqlite
  timed "$qt_prefix" build_libjpeg
  timed "$qt_prefix" build_qtbase
  timed "$qt_prefix" build_qtcharts
  collect_qt_licences
  qt_layer_recipe >"$qt_prefix/.recipe"
  # Written last, so a layer whose build was interrupted is never taken as whole.
  touch "$qt_prefix/.complete"
  rm -rf "$work"
}

# --- The PostgreSQL layer ---------------------------------------------------

# OpenSSL for libpq's TLS, as libcrypto-3-x64.dll and libssl-3-x64.dll.
# - Configure's target mingw64 with the posix compilers, as everything here:
#   its CC is appended to the cross prefix.
# - no-engine, no-legacy, no-module: libpq needs no engine (it then builds
#   without its "engine:" key names) and none of the legacy provider's old
#   ciphers, and a library that loads modules from a folder is a way in; so
#   the two DLLs are all there is to ship.
# - no-tests; only the libraries are built and installed (build_libs,
#   install_dev): no openssl program, no manuals.
# - OPENSSLDIR, ENGINESDIR, MODULESDIR: left to Configure, they would be
#   folders of this machine's cache, which on Windows name folders any user
#   may create (C:\root\...), and libpq loads openssl.cnf from OPENSSLDIR. They
#   are OpenSSL's own Windows defaults under Program Files instead, writable by
#   administrators only. Configure takes no Windows path on a Linux host (it
#   would append it to the prefix), so they are given to make.
build_openssl() {
  step "OpenSSL"
  local source prefix
  local -a windows_folders=("OPENSSLDIR=C:/Program Files/Common Files/SSL"
                            "ENGINESDIR=C:/Program Files/OpenSSL/lib/engines-3"
                            "MODULESDIR=C:/Program Files/OpenSSL/lib/ossl-modules")
  source=$(spaceless "$work")/openssl
  prefix=$(spaceless "$postgresql_prefix")
  unpack_source "$OPENSSL_SOURCE" "$source"
  (cd "$source" && logged "$work/openssl.configure.log" ./Configure mingw64 \
    --cross-compile-prefix=x86_64-w64-mingw32- CC=gcc-posix --prefix="$prefix" --libdir=lib \
    shared no-tests no-engine no-legacy no-module)
  logged "$work/openssl.make.log" make -C "$source" -j "$JOBS" "${windows_folders[@]}" build_libs
  logged "$work/openssl.install.log" make -C "$source" "${windows_folders[@]}" install_dev
}

# libpq over that OpenSSL, as libpq.dll. PostgreSQL 15 cross-builds for
# Windows with autoconf; only libpq and the two libraries it links (src/port,
# src/common) are built, and installed by hand: `make install` would want the
# whole tree. pg_config.h goes with the client headers because Qt's driver
# includes it.
# - --sysconfdir: libpq reads the station-wide pg_service.conf there when the
#   operator names a service. Left to configure, it would be a folder of this
#   machine's cache, which on Windows any user may create; it is the
#   program's own folder under Program Files instead (PGSYSCONFDIR moves it).
# - No readline, zlib or ICU: the client library uses none of them.
build_libpq() {
  step "libpq"
  local source build prefix dll
  source=$(spaceless "$work")/postgresql
  build=$(spaceless "$work")/postgresql-build
  prefix=$(spaceless "$postgresql_prefix")
  unpack_source "$POSTGRESQL_SOURCE" "$source"
  mkdir -p "$build"
  (cd "$build" && logged "$work/libpq.configure.log" "$source/configure" --host=x86_64-w64-mingw32 \
    CC=x86_64-w64-mingw32-gcc-posix --prefix="$prefix" --sysconfdir="C:/Program Files/Kestrova/postgresql" \
    --with-ssl=openssl --without-readline --without-zlib --without-icu \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib")
  # PostgreSQL makes its generated headers (utils/errcodes.h among them) only
  # from a make at the top level (MAKELEVEL 0); under "make windows" this
  # script's makes are not, so the headers are made here first.
  logged "$work/libpq.headers.log" make -C "$build/src/backend" generated-headers
  logged "$work/libpq.port.log" make -C "$build/src/port" -j "$JOBS"
  logged "$work/libpq.common.log" make -C "$build/src/common" -j "$JOBS"
  logged "$work/libpq.make.log" make -C "$build/src/interfaces/libpq" -j "$JOBS"
  dll=$build/src/interfaces/libpq/libpq.dll
  # A libpq without TLS, or with OpenSSL linked in, would build as well.
  imports_of "$dll" | grep -x libssl-3-x64.dll >/dev/null
  imports_of "$dll" | grep -x libcrypto-3-x64.dll >/dev/null
  mkdir -p "$postgresql_prefix/bin" "$postgresql_prefix/lib" "$postgresql_prefix/include"
  install -m 755 "$dll" "$postgresql_prefix/bin/"
  install -m 644 "$build/src/interfaces/libpq/libpq.a" "$postgresql_prefix/lib/"
  install -m 644 "$source/src/interfaces/libpq/libpq-fe.h" "$source/src/interfaces/libpq/libpq-events.h" \
    "$source/src/include/postgres_ext.h" "$build/src/include/pg_config_ext.h" "$build/src/include/pg_config.h" \
    "$postgresql_prefix/include/"
}

# Qt's PostgreSQL driver, qsqlpsql.dll. Qt 6.4 builds its SQL drivers on their
# own, from qtbase's src/plugins/sqldrivers, against an installed Qt: so the
# Qt layer stays as it is, and qtbase's source is unpacked again for this.
build_qsqlpsql() {
  step "Qt's PostgreSQL driver"
  local source=$work/qtbase build=$work/qsqlpsql-build
  local -a options
  unpack_source "$QTBASE_SOURCE" "$source"
  mapfile -t options < <(cross_cmake_options "$postgresql_prefix")
  cmake -S "$source/src/plugins/sqldrivers" -B "$build" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64-qt.cmake" \
    -DFEATURE_sql_psql=ON -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF \
    -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
    -DPostgreSQL_INCLUDE_DIR="$postgresql_prefix/include" \
    -DPostgreSQL_LIBRARY="$postgresql_prefix/lib/libpq.a" >"$work/qsqlpsql.configure.log"
  cmake --build "$build" -j "$JOBS"
  cmake --install "$build" >/dev/null
  # libpq's import library names it LIBPQ.dll; Windows looks DLLs up without regard to case.
  imports_of "$postgresql_prefix/plugins/sqldrivers/qsqlpsql.dll" | grep -ix libpq.dll >/dev/null
}

# OpenSSL's Apache License 2.0 and PostgreSQL's licence, with each source
# package's Debian copyright file. The driver is Qt's, under Qt's licences.
collect_postgresql_licences() {
  local licences=$postgresql_prefix/share/licenses
  mkdir -p "$licences/openssl" "$licences/postgresql"
  cp "$work/openssl/LICENSE.txt" "$work/openssl/debian/copyright" "$licences/openssl/"
  cp "$work/postgresql/COPYRIGHT" "$work/postgresql/debian/copyright" "$licences/postgresql/"
}

build_postgresql_layer() {
  if [ -f "$postgresql_prefix/.complete" ]; then
    echo "PostgreSQL's client for Windows: $postgresql_prefix (complete)"
    return 0
  fi
  step "Building PostgreSQL's client for Windows into $postgresql_prefix"
  work=$WINDOWS_CACHE/work-$(basename "$postgresql_prefix")
  mkdir -p "$work"
  rm -rf "$postgresql_prefix"
  mkdir -p "$postgresql_prefix"
  timed "$postgresql_prefix" build_openssl
  timed "$postgresql_prefix" build_libpq
  timed "$postgresql_prefix" build_qsqlpsql
  collect_postgresql_licences
  postgresql_layer_recipe >"$postgresql_prefix/.recipe"
  touch "$postgresql_prefix/.complete"
  rm -rf "$work"
}

# --- The sources delivered with the packages --------------------------------

# Each source package's .dsc and the files it lists, and Qt Charts' release
# tarball where that stood in for Debian's.
copy_sources() {
  local target=$1 pin dsc sha file tarball
  mkdir -p "$target"
  tarball=$(qtcharts_release_tarball)
  [ -z "$tarball" ] || cp "$tarball" "$target/"
  for pin in "$SQLITE_SOURCE" "$LIBJPEG_SOURCE" "$QTBASE_SOURCE" "$QTCHARTS_SOURCE" \
    "$OPENSSL_SOURCE" "$POSTGRESQL_SOURCE"; do
    [ "$pin" = "$QTCHARTS_SOURCE" ] && [ -n "$tarball" ] && continue
    if ! source_intact "$pin"; then
      echo "The source package $(package_of "$pin") is not whole in $sources: $0 fetches it." >&2
      return 1
    fi
    dsc=$(dsc_in_use "$pin")
    cp "$dsc" "$target/"
    while read -r sha _ file; do
      cp "$sources/$file" "$target/"
    done < <(dsc_files "$dsc")
  done
}

usage() {
  sed -n '/^#   third-party.sh/,/^#$/p' "$0" | sed 's/^#//'
}

main() {
  case "${1:-}" in
    --prefix)
      set_qt_layer_name
      echo "$qt_prefix"
      return 0
      ;;
    --postgresql-prefix | --layers)
      set_layer_names
      [ "$1" = --postgresql-prefix ] || echo "$qt_prefix"
      echo "$postgresql_prefix"
      return 0
      ;;
    --recipe)
      set_layer_names
      case "${2:-}" in
        qt) qt_layer_recipe ;;
        postgresql) postgresql_layer_recipe ;;
        *) usage >&2 && return 2 ;;
      esac
      return 0
      ;;
    --copy-sources)
      copy_sources "$2"
      return 0
      ;;
    --fetch)
      take_lock
      fetch_all_sources
      return 0
      ;;
    "") ;;
    *)
      usage >&2
      return 2
      ;;
  esac
  take_lock
  fetch_all_sources
  # A version served in place of a pin renames its layer.
  set_layer_names
  links=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-links.XXXXXX")
  trap 'rm -rf "$links"' EXIT
  build_qt_layer
  build_postgresql_layer
  echo "Qt for Windows: $qt_prefix"
  echo "PostgreSQL's client for Windows: $postgresql_prefix"
}

main "$@"
