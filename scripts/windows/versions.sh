# The third-party sources of the Windows build, pinned: Debian's source
# packages (fetched with apt-get source, their signatures checked by apt) and
# the Qt Charts release that stands in for its tarballs where a mirror lacks
# them. Sourced by the scripts beside it.
#
# A changed version, or a changed build recipe (RECIPE_REVISION, raised by
# hand), names a new cache folder, so the next `make windows` builds it anew;
# an unchanged one is reused as it is.
QTBASE_SOURCE=qt6-base=6.4.2+dfsg-10
QTCHARTS_SOURCE=qt6-charts=6.4.2-3
LIBJPEG_SOURCE=libjpeg-turbo=1:2.1.5-2
SQLITE_SOURCE=sqlite3=3.40.1-2+deb12u2
# The Qt project's git tag v6.4.2 of qtcharts, packed by `git archive`.
QTCHARTS_TARBALL_SHA256=83470fe88b51e338a4a1ce191a2e9c4a505d44f6ad4fe072f1f910ad062abd7f
RECIPE_REVISION=1

WINDOWS_CACHE=${WINDOWS_CACHE:-$HOME/.cache/kestrova}
# The version of a package=version pin, without its epoch.
pinned_version() {
  local version=${1#*=}
  echo "${version#*:}"
}
WINDOWS_PREFIX_NAME=mingw64-qt$(pinned_version $QTBASE_SOURCE)-charts$(pinned_version $QTCHARTS_SOURCE)
WINDOWS_PREFIX_NAME+=-jpeg$(pinned_version $LIBJPEG_SOURCE)-sqlite$(pinned_version $SQLITE_SOURCE)-r$RECIPE_REVISION
WINDOWS_PREFIX=$WINDOWS_CACHE/$WINDOWS_PREFIX_NAME
# Written last, so a prefix whose build was interrupted is never taken as whole.
WINDOWS_PREFIX_STAMP=$WINDOWS_PREFIX/.complete
