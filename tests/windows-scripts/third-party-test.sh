#!/usr/bin/env bash
# The fast logic of the Windows build scripts, offline and in seconds, without
# mingw-w64 or a cross-built Qt: third-party.sh's fetching (a pin the mirror
# no longer serves, a .dsc that is not the pinned one, a download cut short),
# its cache keys (they follow the recipe and nothing else), its lock, and
# source-archive.sh's refusal of a tree with uncommitted changes.
#
#   third-party-test.sh <source tree>
#
# Each case runs the scripts copied into a scratch tree, against a mirror of
# made-up source packages served by an apt-get and apt-cache of its own on
# PATH, and a cache folder whose path has a space.
set -euo pipefail
tree=$(realpath "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrova windows scripts.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
expect_eq() {
  [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"
}
expect_ne() {
  [ "$2" != "$3" ] || fail "$1: expected something other than '$3'"
}
expect_in() {
  grep -qF -- "$3" <<<"$2" || fail "$1: '$3' not in: $2"
}

# --- The made-up mirror and the programs that stand in for apt -----------------

mirror=$scratch/mirror
fakes=$scratch/bin
mkdir -p "$mirror" "$fakes"
export FAKE_MIRROR=$mirror FAKE_APT_LOG=$scratch/apt.log FAKE_HOST_VERSIONS=$scratch/host-versions

# A source package of <package> <version>: an "orig tarball" of the given
# content (no test unpacks it) and a .dsc listing it with its SHA-256.
make_package() {
  local package=$1 version=$2 content=${3:-"source of $1 $2"} folder upstream tarball
  folder=$mirror/$package/$version
  upstream=${version#*:}
  upstream=${upstream%-*}
  tarball=${package}_$upstream.orig.tar.xz
  mkdir -p "$folder"
  printf '%s\n' "$content" >"$folder/$tarball"
  cat >"$folder/${package}_${version#*:}.dsc" <<EOF
Format: 3.0 (quilt)
Source: $package
Version: $version
Checksums-Sha256:
 $(sha256sum "$folder/$tarball" | cut -d' ' -f1) $(stat -c %s "$folder/$tarball") $tarball
EOF
  echo "$version" >>"$mirror/$package/listed"
}
dsc_sha256() {
  sha256sum "$mirror/$1/$2/${1}_${2#*:}.dsc" | cut -d' ' -f1
}
# The mirror answers 404 for the files of this version, as for a version an
# update has replaced; "partial" sends the tarball and then fails.
unserve() { touch "$mirror/$1/$2/${3:-404}"; }

cat >"$fakes/apt-get" <<'EOF'
#!/usr/bin/env bash
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -o) shift 2 ;;
    -q | -qq) shift ;;
    *) args+=("$1"); shift ;;
  esac
done
echo "apt-get ${args[*]}" >>"$FAKE_APT_LOG"
case "${args[0]}" in
  update) exit 0 ;;
  source)
    pin=${args[${#args[@]} - 1]}
    folder=$FAKE_MIRROR/${pin%%=*}/${pin#*=}
    if [ -f "$folder/partial" ]; then
      cp "$folder"/*.orig.* . && head -c 3 "$folder"/*.orig.* >"$(basename "$folder"/*.orig.*)"
      echo "E: Failed to fetch http://mirror/$pin  Connection reset"
      exit 100
    fi
    if [ ! -d "$folder" ] || [ -f "$folder/404" ]; then
      echo "E: Failed to fetch http://mirror/$pin  404  Not Found"
      exit 100
    fi
    cp "$folder"/* .
    ;;
esac
EOF
cat >"$fakes/apt-cache" <<'EOF'
#!/usr/bin/env bash
package=${*: -1}
echo "apt-cache showsrc $package" >>"$FAKE_APT_LOG"
[ -f "$FAKE_MIRROR/$package/listed" ] || exit 0
while read -r version; do
  printf 'Package: %s\nVersion: %s\n\n' "$package" "$version"
done <"$FAKE_MIRROR/$package/listed"
EOF
# The versions of the host's packages, from a file the cases change, in the
# format asked (-W -f=<format> <package>...).
cat >"$fakes/dpkg-query" <<'EOF'
#!/usr/bin/env bash
format=${2#-f=}
shift 2
for package in "$@"; do
  version=$(sed -n "s/^$package //p" "$FAKE_HOST_VERSIONS")
  [ -n "$version" ] || continue
  line=${format//'${Package}'/$package}
  printf '%b' "${line//'${Version}'/$version}"
done
EOF
chmod +x "$fakes"/*
export PATH=$fakes:$PATH
cat >"$FAKE_HOST_VERSIONS" <<'EOF'
gcc-mingw-w64-x86-64-posix 12.2.0-14+deb12u1+25.2+b1
g++-mingw-w64-x86-64-posix 12.2.0-14+deb12u1+25.2+b1
mingw-w64-x86-64-dev 10.0.0-3
binutils-mingw-w64-x86-64 2.40-2+10.4
qt6-base-dev 6.4.2+dfsg-10
EOF

make_package qt6-base 6.4.2+dfsg-10
make_package qt6-charts 6.4.2-3
make_package libjpeg-turbo 1:2.1.5-2
make_package sqlite3 3.40.1-2+deb12u2
make_package openssl 3.0.20-1~deb12u2
make_package postgresql-15 15.18-0+deb12u1
printf 'qtcharts release\n' >"$scratch/qtcharts-6.4.2.tar.xz"

# --- A tree of the scripts, with pins of the made-up mirror --------------------

write_versions() {
  cat <<EOF
QTBASE_SOURCE=qt6-base=6.4.2+dfsg-10
QTCHARTS_SOURCE=qt6-charts=6.4.2-3
LIBJPEG_SOURCE=libjpeg-turbo=1:2.1.5-2
SQLITE_SOURCE=sqlite3=3.40.1-2+deb12u2
QTCHARTS_RELEASE=6.4.2
QTCHARTS_TARBALL_SHA256=$(sha256sum "$scratch/qtcharts-6.4.2.tar.xz" | cut -d' ' -f1)
OPENSSL_SOURCE=openssl=3.0.20-1~deb12u2
POSTGRESQL_SOURCE=postgresql-15=15.18-0+deb12u1
declare -A PINNED_DSC_SHA256=(
  [qt6-base]=$(dsc_sha256 qt6-base 6.4.2+dfsg-10)
  [qt6-charts]=$(dsc_sha256 qt6-charts 6.4.2-3)
  [libjpeg-turbo]=$(dsc_sha256 libjpeg-turbo 1:2.1.5-2)
  [sqlite3]=$(dsc_sha256 sqlite3 3.40.1-2+deb12u2)
  [openssl]=$(dsc_sha256 openssl 3.0.20-1~deb12u2)
  [postgresql-15]=$(dsc_sha256 postgresql-15 15.18-0+deb12u1)
)
EOF
}

# A fresh copy of the scripts and of the files their keys read, with the
# mirror's pins; and a fresh cache folder for it.
new_tree() {
  local copy=$scratch/$1
  rm -rf "$copy"
  mkdir -p "$copy/scripts/windows" "$copy/cmake"
  cp "$tree"/scripts/windows/*.sh "$copy/scripts/windows/"
  cp "$tree"/cmake/*.cmake "$copy/cmake/"
  write_versions >"$copy/scripts/windows/versions.sh"
  echo "$copy"
}
run() {
  local copy=$1
  shift
  WINDOWS_CACHE="$scratch/cache of $(basename "$copy")" "$copy/scripts/windows/third-party.sh" "$@"
}
sources_of() { echo "$scratch/cache of $(basename "$1")/sources"; }
# A case about one package starts from the sources the first case fetched,
# without that package's, so that its fetch is the only one.
seed_cache() {
  local cache
  cache="$scratch/cache of $(basename "$1")"
  mkdir -p "$cache"
  cp -r "$scratch/cache of pins/sources" "$scratch/cache of pins/apt" "$cache/"
  rm -f "$cache/sources/$2"_*
}
# Both layers' folder names, from one run of --layers; --prefix must agree.
layer_names() {
  local -a layers
  mapfile -t layers < <(run "$1" --layers)
  qt_name=$(basename "${layers[0]}")
  postgresql_name=$(basename "${layers[1]}")
}

# --- Cases -----------------------------------------------------------------

# The Qt layer's name with every pin served, from the first case.
pinned_qt_name=""

# Every pin downloads: the layers are named by the pinned versions and a
# recipe hash, the sources are whole, and a second fetch asks apt nothing.
case_pins_download() {
  local copy qt postgresql output qt_name postgresql_name
  copy=$(new_tree pins)
  output=$(run "$copy" --fetch 2>&1) || fail "pins download: --fetch failed: $output"
  layer_names "$copy"
  qt=$qt_name
  postgresql=$postgresql_name
  pinned_qt_name=$qt
  expect_eq "pins download: --prefix" "$(basename "$(run "$copy" --prefix)")" "$qt"
  expect_eq "pins download: --postgresql-prefix" "$(basename "$(run "$copy" --postgresql-prefix)")" "$postgresql"
  [[ $qt =~ ^mingw64-qt6\.4\.2\+dfsg-10-charts6\.4\.2-3-jpeg2\.1\.5-2-sqlite3\.40\.1-2\+deb12u2-[0-9a-f]{12}$ ]] ||
    fail "pins download: Qt layer named $qt"
  [[ $postgresql =~ ^mingw64-postgresql15\.18-0\+deb12u1-openssl3\.0\.20-1~deb12u2-[0-9a-f]{12}$ ]] ||
    fail "pins download: PostgreSQL layer named $postgresql"
  grep -q NOTE <<<"$output" && fail "pins download: a note where every pin was served: $output"
  [ -z "$(find "$(sources_of "$copy")" -name '.download*')" ] || fail "pins download: download folders left"
  : >"$FAKE_APT_LOG"
  run "$copy" --fetch >/dev/null 2>&1 || fail "pins download: second --fetch failed"
  expect_eq "pins download: apt asked on a second fetch" "$(cat "$FAKE_APT_LOG")" ""
  # The sources the packages deliver, into a folder whose path has a space.
  run "$copy" --copy-sources "$scratch/copied sources" || fail "pins download: --copy-sources failed"
  expect_eq "pins download: files copied" "$(find "$scratch/copied sources" -type f | wc -l)" 12
}

# A pinned version the mirror no longer serves: the newest version it lists
# that downloads is taken, named in the PostgreSQL layer only, announced, and
# kept by later runs without asking apt.
#   listed versions | versions that answer 404 | taken | relation to the pin
served_cases=(
  "3.0.17-1~deb12u2 3.0.20-1~deb12u2 3.0.22-1~deb12u2|3.0.20-1~deb12u2|3.0.22-1~deb12u2|newer"
  "3.0.17-1~deb12u2 3.0.20-1~deb12u2 3.0.22-1~deb12u2|3.0.20-1~deb12u2 3.0.22-1~deb12u2|3.0.17-1~deb12u2|OLDER"
  "3.0.9-1 3.0.20-1~deb12u2 3.0.10-1|3.0.20-1~deb12u2|3.0.10-1|OLDER"
  "3.0.22-1~deb12u2 3.0.22-1 3.0.20-1~deb12u2|3.0.20-1~deb12u2|3.0.22-1|newer"
)
case_served_instead() {
  local row listed unavailable taken relation version copy output qt postgresql qt_name postgresql_name n=0
  for row in "${served_cases[@]}"; do
    IFS='|' read -r listed unavailable taken relation <<<"$row"
    n=$((n + 1))
    rm -rf "$mirror/openssl"
    for version in $listed; do make_package openssl "$version"; done
    for version in $unavailable; do unserve openssl "$version"; done
    copy=$(new_tree "served-$n")
    seed_cache "$copy" openssl
    output=$(run "$copy" --fetch 2>&1) || fail "served $n: --fetch failed: $output"
    expect_in "served $n" "$output" "NOTE: openssl is built from $taken, $relation than the pinned 3.0.20-1~deb12u2"
    expect_in "served $n" "$output" "[openssl]=$(dsc_sha256 openssl "$taken")"
    layer_names "$copy"
    qt=$qt_name
    postgresql=$postgresql_name
    expect_eq "served $n: Qt layer" "$qt" "$pinned_qt_name"
    expect_in "served $n: PostgreSQL layer" "$postgresql" "-openssl$taken-"
    : >"$FAKE_APT_LOG"
    output=$(run "$copy" --fetch 2>&1) || fail "served $n: second --fetch failed: $output"
    expect_eq "served $n: apt asked on a second fetch" "$(cat "$FAKE_APT_LOG")" ""
    layer_names "$copy"
    expect_eq "served $n: second name" "$postgresql_name" "$postgresql"
  done
  rm -rf "$mirror/openssl"
  make_package openssl 3.0.20-1~deb12u2
}

case_nothing_served() {
  local copy output
  rm -rf "$mirror/openssl"
  make_package openssl 3.0.20-1~deb12u2
  make_package openssl 3.0.22-1~deb12u2
  unserve openssl 3.0.20-1~deb12u2
  unserve openssl 3.0.22-1~deb12u2
  copy=$(new_tree nothing)
  seed_cache "$copy" openssl
  if output=$(run "$copy" --fetch 2>&1); then
    fail "nothing served: --fetch succeeded: $output"
  fi
  expect_in "nothing served" "$output" "No version of openssl that this mirror lists downloads"
  rm -rf "$mirror/openssl"
  make_package openssl 3.0.20-1~deb12u2
}

# The pinned version with another .dsc, or with none pinned, is refused and
# leaves no .dsc for a later step to take.
case_dsc_refused() {
  local copy output sha
  copy=$(new_tree refused)
  seed_cache "$copy" sqlite3
  echo "Homepage: changed" >>"$mirror/sqlite3/3.40.1-2+deb12u2/sqlite3_3.40.1-2+deb12u2.dsc"
  sha=$(dsc_sha256 sqlite3 3.40.1-2+deb12u2)
  if output=$(run "$copy" --fetch 2>&1); then
    fail "dsc refused: --fetch succeeded: $output"
  fi
  expect_in "dsc refused" "$output" "REFUSED: the .dsc of sqlite3=3.40.1-2+deb12u2 from this mirror has SHA-256 $sha"
  [ ! -e "$(sources_of "$copy")/sqlite3_3.40.1-2+deb12u2.dsc" ] || fail "dsc refused: the .dsc was kept"
  rm -rf "$mirror/sqlite3"
  make_package sqlite3 3.40.1-2+deb12u2

  copy=$(new_tree unpinned)
  seed_cache "$copy" postgresql-15
  sed -i '/\[postgresql-15\]=/d' "$copy/scripts/windows/versions.sh"
  if output=$(run "$copy" --fetch 2>&1); then
    fail "no pinned checksum: --fetch succeeded: $output"
  fi
  expect_in "no pinned checksum" "$output" "versions.sh pins no .dsc SHA-256 for postgresql-15"
}

# A download cut short leaves nothing that passes for a source, and a file
# damaged in the sources folder is fetched again.
case_interrupted() {
  local copy output tarball
  copy=$(new_tree interrupted)
  seed_cache "$copy" postgresql-15
  unserve postgresql-15 15.18-0+deb12u1 partial
  if output=$(run "$copy" --fetch 2>&1); then
    fail "interrupted: --fetch succeeded: $output"
  fi
  [ ! -e "$(sources_of "$copy")/postgresql-15_15.18-0+deb12u1.dsc" ] || fail "interrupted: a .dsc was left"
  [ -z "$(find "$(sources_of "$copy")" -name '.download*')" ] || fail "interrupted: download folders left"
  rm "$mirror/postgresql-15/15.18-0+deb12u1/partial"
  output=$(run "$copy" --fetch 2>&1) || fail "interrupted: --fetch after the mirror came back failed: $output"
  expect_in "interrupted: named by the pin" "$(run "$copy" --postgresql-prefix)" "postgresql15.18-0+deb12u1-"

  tarball=$(sources_of "$copy")/postgresql-15_15.18.orig.tar.xz
  head -c 3 "$mirror/postgresql-15/15.18-0+deb12u1/postgresql-15_15.18.orig.tar.xz" >"$tarball"
  : >"$FAKE_APT_LOG"
  output=$(run "$copy" --fetch 2>&1) || fail "damaged: --fetch failed: $output"
  expect_in "damaged: fetched again" "$(cat "$FAKE_APT_LOG")" "source --download-only postgresql-15=15.18-0+deb12u1"
  cmp -s "$tarball" "$mirror/postgresql-15/15.18-0+deb12u1/postgresql-15_15.18.orig.tar.xz" ||
    fail "damaged: the tarball is still damaged"
}

# Qt Charts from its release tarball where the mirror lacks Debian's: named as
# such, refused when it is not the pinned tarball.
case_qtcharts_release() {
  local copy output
  unserve qt6-charts 6.4.2-3
  copy=$(new_tree charts-missing)
  seed_cache "$copy" qt6-charts
  if output=$(run "$copy" --fetch 2>&1); then
    fail "charts without a tarball: --fetch succeeded"
  fi
  expect_in "charts without a tarball" "$output" "QTCHARTS_TARBALL=<file>"
  printf 'something else\n' >"$scratch/other.tar.xz"
  if output=$(QTCHARTS_TARBALL=$scratch/other.tar.xz run "$copy" --fetch 2>&1); then
    fail "charts with another tarball: --fetch succeeded"
  fi
  expect_in "charts with another tarball" "$output" "REFUSED: $scratch/other.tar.xz is not Qt Charts' release tarball"
  output=$(QTCHARTS_TARBALL=$scratch/qtcharts-6.4.2.tar.xz run "$copy" --fetch 2>&1) ||
    fail "charts release: --fetch failed: $output"
  expect_in "charts release" "$(run "$copy" --prefix)" "-charts6.4.2-release-jpeg"
  rm "$mirror/qt6-charts/6.4.2-3/404"
}

# Which edit changes which layer's name. Each edit is a sed expression on one
# file of a fresh tree, checked to have changed the file.
#   file | sed expression | Qt layer renamed | PostgreSQL layer renamed
key_cases=(
  "scripts/windows/third-party.sh|/^build_qtbase() {/a\\  # why this switch: a comment|no|no"
  "scripts/windows/third-party.sh|s/-DFEATURE_zstd=OFF/-DFEATURE_zstd=ON/|yes|yes"
  "scripts/windows/third-party.sh|s/--without-zlib/--with-zlib/|no|yes"
  "scripts/windows/third-party.sh|s/no-engine no-legacy/no-engine/|no|yes"
  "scripts/windows/third-party.sh|s/^download_source() {/&\\n  : a changed fetch/|no|no"
  "scripts/windows/deploy.sh|s/qwindowsvistastyle/qwindowsstyle/|no|no"
  "cmake/mingw-w64-x86_64-qt.cmake|\$a\\set(CMAKE_CXX_FLAGS_INIT -O1)|yes|yes"
  "cmake/mingw-w64-x86_64-compilers.cmake|1i\\# only a comment|no|no"
  "cmake/ccache.cmake|\$a\\set(unrelated ON)|no|no"
  "scripts/windows/versions.sh|s/^OPENSSL_SOURCE=.*/OPENSSL_SOURCE=openssl=3.0.22-1~deb12u2/|no|yes"
  "scripts/windows/versions.sh|s/^QTBASE_SOURCE=.*/QTBASE_SOURCE=qt6-base=6.4.3-1/|yes|yes"
  "host-versions|s/^g++-mingw-w64-x86-64-posix .*/g++-mingw-w64-x86-64-posix 12.2.0-14+deb12u2/|yes|yes"
  "host-versions|s/^qt6-base-dev .*/qt6-base-dev 6.4.2+dfsg-11/|yes|yes"
)
case_keys() {
  local base qt postgresql row file expression qt_renamed postgresql_renamed copy target qt_name postgresql_name n=0
  base=$(new_tree key-base)
  layer_names "$base"
  qt=$qt_name
  postgresql=$postgresql_name
  cp "$FAKE_HOST_VERSIONS" "$scratch/host-versions.base"
  for row in "${key_cases[@]}"; do
    IFS='|' read -r file expression qt_renamed postgresql_renamed <<<"$row"
    n=$((n + 1))
    copy=$(new_tree "key-$n")
    cp "$scratch/host-versions.base" "$FAKE_HOST_VERSIONS"
    if [ "$file" = host-versions ]; then target=$FAKE_HOST_VERSIONS; else target=$copy/$file; fi
    cp "$target" "$scratch/before"
    sed -i -e "$expression" "$target"
    if cmp -s "$target" "$scratch/before"; then
      fail "key $n: the edit '$expression' changed nothing in $file"
      continue
    fi
    layer_names "$copy"
    if [ "$qt_renamed" = yes ]; then
      expect_ne "key $n ($file $expression): Qt layer" "$qt_name" "$qt"
    else
      expect_eq "key $n ($file $expression): Qt layer" "$qt_name" "$qt"
    fi
    if [ "$postgresql_renamed" = yes ]; then
      expect_ne "key $n ($file $expression): PostgreSQL layer" "$postgresql_name" "$postgresql"
    else
      expect_eq "key $n ($file $expression): PostgreSQL layer" "$postgresql_name" "$postgresql"
    fi
  done
  cp "$scratch/host-versions.base" "$FAKE_HOST_VERSIONS"
}

# A second run waits while the first holds the cache, and fetches nothing
# until it is let go.
case_lock() {
  local copy cache output pid i
  copy=$(new_tree lock)
  cache="$scratch/cache of lock"
  mkdir -p "$cache"
  : >"$FAKE_APT_LOG"
  exec 8>>"$cache/.lock"
  flock 8
  # The run must not inherit the descriptor that holds the lock.
  run "$copy" --fetch >"$scratch/lock.out" 2>&1 8>&- &
  pid=$!
  for ((i = 0; i < 300; i++)); do
    grep -q "waiting for it to end" "$scratch/lock.out" && break
    sleep 0.1
  done
  expect_in "lock: the second run says it waits" "$(cat "$scratch/lock.out")" "Another run is using $cache"
  expect_eq "lock: apt asked while the cache was held" "$(cat "$FAKE_APT_LOG")" ""
  flock -u 8
  exec 8>&-
  wait "$pid" || fail "lock: the waiting run failed: $(cat "$scratch/lock.out")"
  expect_in "lock: fetched once let go" "$(cat "$FAKE_APT_LOG")" "source --download-only qt6-base=6.4.2+dfsg-10"
}

# The source archive of a tree with uncommitted changes is refused; the
# override packs the tree as it is; a clean tree gives HEAD.
case_source_archive() {
  local repo=$scratch/repo dist="$scratch/dist folder" output
  mkdir -p "$repo/scripts/windows"
  cp "$tree/scripts/windows/source-archive.sh" "$repo/scripts/windows/"
  echo committed >"$repo/file.txt"
  git -C "$repo" init -q
  git -C "$repo" add .
  git -C "$repo" -c user.name=test -c user.email=test@example.invalid commit -qm first
  "$repo/scripts/windows/source-archive.sh" --check >/dev/null || fail "archive: a clean tree was refused"
  "$repo/scripts/windows/source-archive.sh" "$dist" 1.0 || fail "archive: a clean tree was not packed"
  expect_eq "archive: clean tree" "$(tar -xOzf "$dist/kestrova-1.0.tar.gz" kestrova-1.0/file.txt)" committed
  rm -f "$dist/kestrova-1.0.tar.gz"

  local change
  for change in "echo changed >'$repo/file.txt'" "echo new >'$repo/untracked.txt'"; do
    git -C "$repo" checkout -q -- file.txt
    rm -f "$repo/untracked.txt"
    eval "$change"
    if output=$("$repo/scripts/windows/source-archive.sh" --check 2>&1); then
      fail "archive: --check passed after $change"
    fi
    expect_in "archive: refusal after $change" "$output" "REFUSED: the tree has changes that are not committed"
    if "$repo/scripts/windows/source-archive.sh" "$dist" 1.0 >/dev/null 2>&1; then
      fail "archive: packed after $change"
    fi
    [ ! -e "$dist/kestrova-1.0.tar.gz" ] || fail "archive: an archive was written after $change"
  done

  rm -f "$repo/untracked.txt"
  echo changed >"$repo/file.txt"
  output=$(KESTROVA_ALLOW_UNCOMMITTED=1 "$repo/scripts/windows/source-archive.sh" "$dist" 1.0) ||
    fail "archive: the override did not pack"
  expect_in "archive: the override says so" "$output" "not for passing on"
  expect_eq "archive: the override packs the tree" "$(tar -xOzf "$dist/kestrova-1.0.tar.gz" kestrova-1.0/file.txt)" changed
}

# The real versions.sh pins a .dsc checksum for every source package it pins.
case_real_pins() {
  local pin package
  (
    source "$tree/scripts/windows/versions.sh"
    for pin in "$QTBASE_SOURCE" "$QTCHARTS_SOURCE" "$LIBJPEG_SOURCE" "$SQLITE_SOURCE" "$OPENSSL_SOURCE" \
      "$POSTGRESQL_SOURCE"; do
      package=${pin%%=*}
      [[ ${PINNED_DSC_SHA256[$package]:-} =~ ^[0-9a-f]{64}$ ]] || echo "no .dsc SHA-256 for $package"
    done
  ) >"$scratch/pins.out"
  expect_eq "real pins" "$(cat "$scratch/pins.out")" ""
}

case_pins_download
case_served_instead
case_nothing_served
case_dsc_refused
case_interrupted
case_qtcharts_release
case_keys
case_lock
case_source_archive
case_real_pins

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "Windows build scripts: every case passed"
