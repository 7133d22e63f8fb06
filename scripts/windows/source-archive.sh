#!/usr/bin/env bash
# The program's own source archive, kestrova-<version>.tar.gz, of the commit the
# packages are built from (make windows, make package). A tree with changes
# that are not committed would give an archive that does not match the
# binaries beside it, so it is refused. For development,
# KESTROVA_ALLOW_UNCOMMITTED=1 packs the tracked files as they are in the tree
# instead (files never added to git are not in it) and says so; such packages
# are not for passing on.
#
#   source-archive.sh --check                    refuse now, before a long build
#   source-archive.sh <dist folder> <version>    write <dist>/kestrova-<version>.tar.gz
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel)

uncommitted() {
  git -C "$root" status --porcelain --untracked-files=normal
}

check_committed() {
  local changes
  changes=$(uncommitted)
  [ -z "$changes" ] && return 0
  if [ "${KESTROVA_ALLOW_UNCOMMITTED:-}" = 1 ]; then
    echo "NOTE: the tree has uncommitted changes; KESTROVA_ALLOW_UNCOMMITTED=1 packs them as they are:"
    echo "      these packages are for development, not for passing on."
    return 0
  fi
  echo "REFUSED: the tree has changes that are not committed, so the source archive would not" >&2
  echo "match the binaries built from it. Commit them (or, for development only, set" >&2
  echo "KESTROVA_ALLOW_UNCOMMITTED=1):" >&2
  echo "$changes" | head -n 20 | sed 's/^/  /' >&2
  return 1
}

write_archive() {
  local dist version=$2 commit
  dist=$(realpath -m "$1")
  check_committed
  # A commit object of the tree's tracked files as they are, or HEAD itself
  # when nothing tracked has changed.
  commit=$(git -C "$root" stash create)
  commit=${commit:-HEAD}
  mkdir -p "$dist"
  git -C "$root" archive --prefix="kestrova-$version/" -o "$dist/kestrova-$version.tar.gz" "$commit"
}

case "${1:-}" in
  --check) check_committed ;;
  *) write_archive "$@" ;;
esac
