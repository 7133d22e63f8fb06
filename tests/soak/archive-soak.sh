#!/bin/sh
# The archive's fault soak: gives the first lane a small file system of its own
# for its program folder, so the soak can fill its spool's disk, then runs the
# soak program and takes the file system away again, whatever the program did.
# A small disk needs root (mount); without root the soak runs without it and
# says so. The program's length is set by its own environment variables.
# Usage: archive-soak.sh <archive_soak program> [its arguments]
set -u

program=$1
shift

disk=""
# shellcheck disable=SC2317  # run by the trap below
cleanup() {
  if [ -n "$disk" ]; then
    umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null
    rmdir "$disk" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

if [ "$(id -u)" = 0 ]; then
  # 16 MiB: a few thousand spooled records fit, and filling it takes no time.
  disk=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-soak-disk.XXXXXX")
  if mount -t tmpfs -o size=16m,mode=0700 kestrova-soak-disk "$disk"; then
    KESTROVA_ARCHIVE_SOAK_SMALL_DISK=$disk
    export KESTROVA_ARCHIVE_SOAK_SMALL_DISK
  else
    echo "archive-soak.sh: a tmpfs could not be mounted on $disk; the full spool disk is skipped"
    rmdir "$disk"
    disk=""
  fi
else
  echo "archive-soak.sh: not run as root, so no small disk is mounted; the full spool disk is skipped"
fi

status=0
"$program" "$@" || status=$?
exit "$status"
