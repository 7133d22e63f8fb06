# shellcheck shell=bash disable=SC2034  # sourced: third-party.sh reads these names
# The third-party sources of the Windows build, pinned: Debian's source
# packages (fetched with apt-get source, their signatures checked by apt), each
# with the SHA-256 of its .dsc, and the Qt Charts release that stands in for
# Debian's tarballs where a mirror lacks them. Sourced by third-party.sh.
#
# The .dsc names every file of the package with its checksum, so its own
# SHA-256 pins the whole source: a pinned version whose .dsc differs is
# refused. When a mirror no longer serves a pinned version (a security update
# replaced it), third-party.sh builds with the newest version it does serve,
# says so, and names that version in the cache folder; pin it here to make
# that choice the recorded one.

# The Qt layer.
QTBASE_SOURCE=qt6-base=6.4.2+dfsg-10
QTCHARTS_SOURCE=qt6-charts=6.4.2-3
LIBJPEG_SOURCE=libjpeg-turbo=1:2.1.5-2
SQLITE_SOURCE=sqlite3=3.40.1-2+deb12u2
# The Qt project's git tag v6.4.2 of qtcharts, packed by `git archive`.
QTCHARTS_RELEASE=6.4.2
QTCHARTS_TARBALL_SHA256=83470fe88b51e338a4a1ce191a2e9c4a505d44f6ad4fe072f1f910ad062abd7f

# The PostgreSQL layer.
OPENSSL_SOURCE=openssl=3.0.20-1~deb12u2
POSTGRESQL_SOURCE=postgresql-15=15.18-0+deb12u1

declare -A PINNED_DSC_SHA256=(
  [qt6-base]=1b4b5c8610a553d4211fa81e268b1a3b0a6339ae5444fdb7e60d7616da651970
  [qt6-charts]=42bef5f5510078ac347a63587ff3404482689cd65b9a0e19ed2e0374bfae9e77
  [libjpeg-turbo]=d718ead0dfbcbc8523665c02a7f7152e31039ded641d022868722623bb3b486d
  [sqlite3]=ee3459ae9d00939741c7708fc1b8ce1bde12d8c3fb1dfa005bbbc8651d884e23
  [openssl]=a614474a2773c23b10c0d65f4eccbcf93fdac4749afb7c26d76e1b0340154d3d
  [postgresql-15]=d940b57dd029ef0712212164410fcb51854c883f3fc0c3a11486acdfd2ca5947
)
