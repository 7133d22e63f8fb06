#!/bin/sh
# Builds the Debian packages from the build folder $1, checks them with
# lintian, unpacks them into a temporary root under $2 and runs the installed
# console, as a user with no data folder yet, against the installed simulator.
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/dist" "$work/root" "$work/home"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/dist" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
console=$(ls "$work"/dist/kestrova_*.deb)
simulator=$(ls "$work"/dist/kestrova-sim_*.deb)

# Errors fail; warnings are shown for whoever reads the log.
lintian --fail-on error --tag-display-limit 0 "$console" "$simulator" || fail "lintian reports errors"

# The console needs what its libraries do not name: the X11 platform plugin
# and the archive's SQLite driver.
depends=$(dpkg-deb -f "$console" Depends)
for package in libqt6charts6 libqt6widgets6 qt6-qpa-plugins libqt6sql6-sqlite; do
  case "$depends" in *"$package"*) ;; *) fail "Depends lacks $package: $depends" ;; esac
done

dpkg-deb -x "$console" "$work/root"
dpkg-deb -x "$simulator" "$work/root"
usr=$work/root/usr
for file in bin/kestrova bin/kestrova-sim libexec/kestrova/kestrova; do
  [ -x "$usr/$file" ] || fail "$file is not an installed program"
done
for file in share/applications/kestrova.desktop share/icons/hicolor/32x32/apps/kestrova.png \
            share/doc/kestrova/readme.txt share/doc/kestrova/copyright share/doc/kestrova-sim/copyright; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done

# A user whose data folder holds his own readme already: it is kept, and the
# other documents arrive. The simulator is his COM1.
data=$work/home/Kestrova
mkdir -p "$data"
printf 'own notes\r\n' >"$data/readme.txt"
"$usr/bin/kestrova-sim" --link "$data/COM1" --log "$work/sim.log" >"$work/sim.out" 2>&1 &
sim=$!
console_pid=""
trap 'kill $sim $console_pid 2>/dev/null || true' EXIT
tries=0
until grep -q '^ready ' "$work/sim.out"; do
  tries=$((tries + 1))
  [ "$tries" -le 50 ] || fail "the simulator did not start: $(cat "$work/sim.out")"
  sleep 0.1
done

HOME=$work/home QT_QPA_PLATFORM=offscreen "$usr/bin/kestrova" >"$work/console.out" 2>&1 &
console_pid=$!

# Identification, then two whole live cycles (10, 11, 7, 6, 5, 4) on the wire.
tries=0
until [ "$(grep -c ' RX 4$' "$work/sim.log" || true)" -ge 2 ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 150 ] || ! kill -0 "$console_pid" 2>/dev/null; then
    cat "$work/console.out" "$work/sim.log" >&2
    fail "the installed console did not poll the simulator"
  fi
  sleep 0.1
done
grep -q ' RX 14$' "$work/sim.log" || fail "the console never asked for the identification"

[ "$(cat "$data/readme.txt")" = "$(printf 'own notes\r')" ] || fail "the user's readme.txt was overwritten"
cmp "$usr/share/kestrova/produkt.txt" "$data/produkt.txt" || fail "produkt.txt not copied"
cmp "$usr/share/kestrova/licence.rtf" "$data/licence.rtf" || fail "licence.rtf not copied"
# The launcher hands its process over to the console, in the data folder.
[ "$(readlink "/proc/$console_pid/cwd")" = "$data" ] || fail "the console does not work in $data"
echo "installed console polled the installed simulator from $data"
