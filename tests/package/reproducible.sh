#!/bin/sh
# Two builds of one commit from two folders give the same packages and the
# same Windows executable, byte for byte: the tree is copied to a folder of
# another name and depth, built there with the build's SOURCE_DATE_EPOCH, and
# what it makes is compared with what the build under test made.
#
#   reproducible.sh debian  <source root> <build folder> <work folder> <epoch>
#   reproducible.sh windows <source root> <windows build folder> <work folder> <epoch>
#
# The Windows build needs KESTROVA_WINDOWS_PREFIX, the cross-built Qt, in the
# environment. The second build compiles through the compiler cache when there
# is one: a hit needs a compile command and a working folder free of the tree's
# path, so objects still come out the same only when nothing of the path is in
# them.
set -eu
kind=$1
root=$2
first=$3
work=$4
epoch=$5
copy=$work/another/folder/kestrova

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The tree as it stands, uncommitted changes included; never a build folder.
copy_tree() {
  rm -rf "$work"
  mkdir -p "$copy"
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
      xargs -0 cp --parents -t "$copy")
  else
    (cd "$root" && tar -cf - --exclude='./build*' --exclude=./dist --exclude=./run .) | tar -xf - -C "$copy"
  fi
}

same_bytes() {
  cmp "$1" "$2" >/dev/null || fail "$(basename "$1") differs between $1 and $2 ($(cmp "$1" "$2" | head -n 1))"
  echo "the same, byte for byte: $(basename "$1") ($(wc -c <"$1") bytes)"
}

configure_and_build() {
  preset=$1
  folder=$2
  shift 2
  SOURCE_DATE_EPOCH=$epoch cmake -S "$copy" --preset "$preset" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "configuring the copy"; }
  cmake --build "$folder" -j "$(nproc)" --target "$@" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "building the copy"; }
}

[ -n "$epoch" ] || fail "the build has no SOURCE_DATE_EPOCH (not a git checkout, none in the environment)"
copy_tree
case $kind in
  debian)
    configure_and_build default "$copy/build" kestrova kestrova-sim
    for build in "$first" "$copy/build"; do
      cpack --config "$build/CPackConfig.cmake" -B "$build/reproducible-dist" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; fail "cpack in $build"; }
    done
    for package in "$first"/reproducible-dist/*.deb; do
      same_bytes "$package" "$copy/build/reproducible-dist/$(basename "$package")"
    done
    rm -rf "$first/reproducible-dist"
    ;;
  windows)
    configure_and_build windows "$copy/build-windows" kestrova
    same_bytes "$first/kestrova.exe" "$copy/build-windows/kestrova.exe"
    ;;
  *) fail "no such build: $kind" ;;
esac
rm -rf "$work"
