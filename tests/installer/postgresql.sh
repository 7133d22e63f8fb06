#!/usr/bin/env bash
# The station's PostgreSQL archive from the Windows program under Wine: a
# private PostgreSQL server on 127.0.0.1 that takes TCP connections only over
# TLS with a password (its certificate made here, by an authority of our own);
# the installed program, set to verify-full with that authority's certificate
# and given the password only in libpq's password file
# (%APPDATA%\postgresql\pgpass.conf), delivers a finished free-acceleration
# test's record; the record is in the server, chained and whole.
#
#   postgresql.sh <setup.exe> <kestrova-sim> <work folder>
#
# Needs an X display (xvfb-run), wine64, xdotool, PostgreSQL's server (initdb,
# pg_ctl, psql) and openssl.
set -euo pipefail

setup=$(realpath "$1")
simulator=$(realpath "$2")
work=$(realpath -m "$3")
source "$(dirname "$0")/wine-desk.sh"

readonly TEST_MS=3000
# The authority's certificate where the operator would put it: a name with a space.
readonly AUTHORITY_NAME="station authority.crt"
source "$(dirname "$0")/private-postgresql.sh"

# What an operator or the options page "Архив" writes: Windows-1251, CR LF.
write_archive_settings() {
  local authority_windows
  mkdir -p "$data"
  cp "$work/tls/authority.crt" "$data/$AUTHORITY_NAME"
  authority_windows="$(windows_variable USERPROFILE)\\Kestrova\\$AUTHORITY_NAME"
  printf 'engine=postgresql\r\nhost=127.0.0.1\r\nport=%s\r\ndatabase=%s\r\nuser=%s\r\nsslmode=verify-full\r\nsslrootcert=%s\r\n' \
    "$pg_port" "$PG_DATABASE" "$PG_USER" "$authority_windows" | iconv -f UTF-8 -t CP1251 >"$data/KestrovaArchive.txt"
  local pgpass
  pgpass=$(unix_path "$(windows_variable APPDATA)\\postgresql\\pgpass.conf")
  mkdir -p "$(dirname "$pgpass")"
  printf '127.0.0.1:%s:%s:%s:%s\r\n' "$pg_port" "$PG_DATABASE" "$PG_USER" "$PG_PASSWORD" >"$pgpass"
}

records_in_server() { [ "$(server_query 'SELECT count(*) FROM records' 2>/dev/null)" = "$1" ]; }

# The record's hash is the SHA-256 of the previous hash, a line feed and its
# canonical form, as an auditor checks it with the server's own tools.
check_record_whole() {
  local kind previous canonical_hash stored_hash
  kind=$(server_query "SELECT kind FROM records")
  [ "$kind" = free-acceleration ] || fail "the record in the server is a $kind"
  previous=$(server_query "SELECT previous_hash FROM records")
  [ "$previous" = "$(printf '0%.0s' $(seq 1 64))" ] || fail "the lane's first record does not start its chain"
  canonical_hash=$(server_query "SELECT r.previous_hash || E'\\n' || c.canonical FROM records r
                                 JOIN canonical_forms c ON c.record_id = r.id" | head -c -1 | sha256sum | cut -d ' ' -f 1)
  stored_hash=$(server_query "SELECT hash FROM records")
  [ "$canonical_hash" = "$stored_hash" ] || fail "the record's hash does not match its canonical form"
  [ "$(server_query "SELECT count(*) FROM trace_points")" -gt 0 ] || fail "the record came without its trace"
}

trap 'stop_server; cleanup' EXIT
make_prefix
install_silently
make_certificates
start_server
write_archive_settings
start_simulator --free-accel-ms "$TEST_MS"
start_program
run_free_acceleration "$TEST_MS"
wait_for 30 records_in_server 1 || fail "the record did not reach the server: $(server_log_tail)"
close_program
check_record_whole
[ -z "$(ls "$data/Kestrova.spool" 2>/dev/null)" ] || fail "records are left in the spool: $(ls "$data/Kestrova.spool")"
echo "the Windows program delivered its record over TLS (verify-full) with the password from pgpass.conf; its hash checks"
