#!/usr/bin/env bash
# The Windows program from this source tree: Qt and PostgreSQL's client
# cross-built once (third-party.sh), kestrova.exe against them (preset
# windows), laid out with its DLLs and zipped (deploy.sh), the installer
# (NSIS), and the sources beside them.
#
#   build.sh [<build folder> [<dist folder>]]   (default build-windows, dist)
#
# WINDOWS_CACHE, QTCHARTS_TARBALL and JOBS as third-party.sh reads them;
# KESTROVA_ALLOW_UNCOMMITTED as source-archive.sh reads it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
dist=$(realpath -m "${2:-$root/dist}")
JOBS=${JOBS:-$(nproc)}

# The one place the version is written.
version=$(sed -n 's/^project(kestrova VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
program=$dist/kestrova-$version-windows-x64
setup=$dist/kestrova-$version-setup.exe

build_program() {
  local prefix=$1 started=$SECONDS
  KESTROVA_WINDOWS_PREFIX=$prefix cmake -S "$root" --preset windows -B "$build" --fresh >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; return 1; }
  cmake --build "$build" -j "$JOBS" --target kestrova
  echo "kestrova.exe built in $((SECONDS - started)) s"
}

build_installer() {
  makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DPROGRAM="$program" -DOUTFILE="$setup" \
    "$root/packaging/windows/kestrova.nsi"
}

# The packages link Qt Charts, so they are a combined work under the GPL-3.0:
# the sources they were built from go beside them.
copy_sources() {
  rm -rf "$program-sources"
  "$here/third-party.sh" --copy-sources "$program-sources"
  "$here/source-archive.sh" "$dist" "$version"
}

main() {
  # Refused before the long part, not after it.
  "$here/source-archive.sh" --check
  "$here/third-party.sh"
  # The Qt layer, then the PostgreSQL layer.
  local names
  local -a layers
  names=$("$here/third-party.sh" --layers)
  mapfile -t layers <<<"$names"
  mkdir -p "$dist"
  # The program links Qt alone; PostgreSQL's client is a plugin's business.
  build_program "${layers[0]}"
  # Qt's CMake puts a Windows executable at the top of the build folder.
  "$here/deploy.sh" "$build/kestrova.exe" "$version" "$dist" "${layers[@]}"
  build_installer
  copy_sources
  ls -l "$program.zip" "$setup"
}

main
