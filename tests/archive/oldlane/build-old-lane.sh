#!/usr/bin/env bash
# The programs of a lane of an earlier release, built from that release's
# sources in the git history, for the check that such a lane keeps working
# against an archive the current code has upgraded and filled:
#
#   archive_lane      that release's own lane program (it appends records)
#   old_lane_report   OldLaneReport.cpp of this tree, compiled against that
#                     release's archive: its verification and summary as text
#
#   build-old-lane.sh <source root> <commit> <cache root> <output folder>
#
# Only the archive of that commit is exported (git archive): src/archive,
# src/documents and every folder of src/ they include, the test files the
# lane program includes, found by following their includes. It is built once
# per key into <cache root>/old-lanes/<commit>-<key>/, the key being a hash of
# this script, CMakeLists.old.txt, OldLaneReport.cpp and the compiler; a later
# run copies the two programs into <output folder>. A cache entry appears by
# one rename of a finished folder, so an interrupted build never leaves one
# half made. One line on standard output says whether it was built or reused.
#
# Exit 77 (a skip) when the source root is no git work tree (a source
# archive) or a shallow clone that lacks the commit; the output folder then
# holds SKIPPED, saying why, for the test to report. CXX names the C++
# compiler (default c++).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

readonly SKIP=77
readonly PROGRAMS=(archive_lane old_lane_report)
# Where the export starts; the includes bring in the rest.
readonly SOURCE_FOLDERS=(src/archive src/documents)
readonly TEST_FILES=(tests/archive/ArchiveFixtures.h tests/archive/ArchiveFixtures.cpp
                     tests/archive/ArchiveLaneMain.cpp)
readonly DRIVER=tests/archive/oldlane/OldLaneReport.cpp

if [ $# -ne 4 ]; then
  echo "usage: $0 <source root> <commit> <cache root> <output folder>" >&2
  exit 2
fi
source_root=$(realpath -m "$1")
commit_name=$2
cache_root=$(realpath -m "$3")
output=$(realpath -m "$4")
CXX=${CXX:-c++}

skip() {
  mkdir -p "$output"
  rm -f "${PROGRAMS[@]/#/$output/}"
  echo "$*" >"$output/SKIPPED"
  echo "old lane $commit_name skipped: $*"
  exit "$SKIP"
}

in_history() { git -C "$source_root" cat-file -e "$commit^{commit}" 2>/dev/null; }
at_commit() { git -C "$source_root" cat-file -e "$commit:$1" 2>/dev/null; }

# --- Which commit -----------------------------------------------------------

if [ ! -e "$source_root/.git" ]; then
  skip "$source_root is not a git work tree (a source archive has no history to build the old lane from)"
fi
# A clone that git will not read (another user's, say) fails with git's own
# words rather than passing as a source archive.
top=$(git -C "$source_root" rev-parse --show-toplevel)
if [ "$(realpath -m "$top")" != "$source_root" ]; then
  echo "$source_root is inside the work tree $top, not the root of one" >&2
  exit 1
fi
commit=$commit_name
if ! in_history; then
  if [ "$(git -C "$source_root" rev-parse --is-shallow-repository)" = true ]; then
    skip "this shallow clone lacks commit $commit_name (git fetch --unshallow brings it)"
  fi
  echo "commit $commit_name is not in the history of $source_root" >&2
  exit 1
fi
# The full hash names the entry: a short one could later name two commits.
commit=$(git -C "$source_root" rev-parse --verify "$commit_name^{commit}")

# --- The cache entry --------------------------------------------------------

# What shapes the programs beside the commit's own sources. The compiler by
# its version text, so that a compiler upgrade builds afresh.
recipe() {
  cat "$here/build-old-lane.sh" "$here/CMakeLists.old.txt" "$source_root/$DRIVER"
  command -v "$CXX"
  "$CXX" --version
}
key=$(recipe | sha256sum | cut -c1-12)
lanes=$cache_root/old-lanes
entry=$lanes/$commit-$key

copy_out() {
  mkdir -p "$output"
  rm -f "$output/SKIPPED"
  for program in "${PROGRAMS[@]}"; do
    cp -f "$entry/$program" "$output/$program.part"
    mv -f "$output/$program.part" "$output/$program"
  done
}

if [ -d "$entry" ]; then
  copy_out
  echo "old lane ${commit:0:12}: reused $entry"
  exit 0
fi

# One build of a key at a time: a second run waits for the first and reuses
# what it made.
mkdir -p "$lanes"
exec 9>>"$lanes/.$commit-$key.lock"
flock 9
if [ -d "$entry" ]; then
  copy_out
  echo "old lane ${commit:0:12}: reused $entry (built meanwhile by another run)"
  exit 0
fi
# Under the lock, another folder of this key is what a killed run left.
rm -rf "$lanes/.$commit-$key".work.*
work=$(mktemp -d "$lanes/.$commit-$key.work.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$SECONDS

# --- The sources ------------------------------------------------------------

# The folder of src/ or the file of tests/ that an include of `file` names,
# as the builds resolve it: a test file sees tests/ before src/, a source
# file src/ alone. Nothing for a header of Qt or of the system.
resolve_includes() {
  local file=$1 include
  { grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$work/source/$file" || true; } |
    sed -E 's/.*"([^"]+)"/\1/' | while read -r include; do
    if [[ $file == tests/* ]] && at_commit "tests/$include"; then
      echo "tests/$include"
      if at_commit "tests/${include%.*}.cpp"; then echo "tests/${include%.*}.cpp"; fi
    elif at_commit "src/$include"; then
      echo "src/${include%%/*}"
    fi
  done
  return 0
}

export_sources() {
  local -a paths=("${SOURCE_FOLDERS[@]}" "${TEST_FILES[@]}") found
  local count=0 file
  # Each pass exports what the last one found, until the includes name
  # nothing new.
  while [ "${#paths[@]}" -ne "$count" ]; do
    count=${#paths[@]}
    rm -rf "$work/source"
    mkdir -p "$work/source/${DRIVER%/*}"
    git -C "$source_root" archive "$commit" -- "${paths[@]}" | tar -x -C "$work/source"
    cp "$source_root/$DRIVER" "$work/source/$DRIVER"
    mapfile -t found < <(cd "$work/source" && find src tests -type f \( -name '*.h' -o -name '*.cpp' \) |
      while read -r file; do resolve_includes "$file"; done)
    mapfile -t paths < <(printf '%s\n' "${paths[@]}" "${found[@]}" | sort -u)
  done
  cp "$here/CMakeLists.old.txt" "$work/source/CMakeLists.txt"
  printf '%s\n' "${paths[@]}" >"$work/sources"
}

# --- The build --------------------------------------------------------------

build() {
  local log=$work/build.log launcher=()
  if command -v ccache >/dev/null; then
    # The export's folder changes every run; relative to it, every path is
    # the same, so the objects come from the compiler cache. The headers moc
    # writes are moments old when they are compiled: as the project's own
    # build does, ccache is told that their times do not matter.
    export CCACHE_BASEDIR=$work
    export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if ! cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$CXX" "${launcher[@]}" >"$log" 2>&1 ||
    ! cmake --build "$work/build" --target "${PROGRAMS[@]}" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "the old lane of $commit did not build" >&2
    exit 1
  fi
  mkdir "$work/entry"
  for program in "${PROGRAMS[@]}"; do
    cp "$work/build/$program" "$work/entry/"
  done
  # What the programs were built from, for whoever wonders later.
  echo "$commit" >"$work/entry/commit"
  cp "$work/sources" "$work/entry/sources"
}

export_sources
build
mv -T "$work/entry" "$entry"
copy_out
echo "old lane ${commit:0:12}: built $entry in $((SECONDS - started)) s"
