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
readonly PG_USER=kestrova
readonly PG_DATABASE=postgres
readonly PG_PASSWORD=only-in-the-password-file
# The authority's certificate where the operator would put it: a name with a space.
readonly AUTHORITY_NAME="station authority.crt"

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
server=$work/server
pg_port=""

# PostgreSQL will not run as root: as root its programs run as nobody.
as_server_user() {
  if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# An authority of our own and the server's certificate signed by it, for the
# name and the address the program connects to.
make_certificates() {
  local tls=$work/tls
  mkdir -p "$tls"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kestrova test authority" \
    -keyout "$tls/authority.key" -out "$tls/authority.crt" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
    -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
  printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$tls/san.ext"
  openssl x509 -req -in "$tls/server.csr" -CA "$tls/authority.crt" -CAkey "$tls/authority.key" \
    -CAcreateserial -days 2 -extfile "$tls/san.ext" -out "$tls/server.crt" 2>/dev/null
}

start_server() {
  [ -x "$pg_bin/initdb" ] || fail "no PostgreSQL server on this machine (package postgresql)"
  mkdir -p "$server"
  cp "$work/tls/server.crt" "$work/tls/server.key" "$server/"
  printf '%s\n' "$PG_PASSWORD" >"$server/password"
  chmod 777 "$server"
  chmod 600 "$server/server.key"
  [ "$(id -u)" = 0 ] && chown nobody "$server/server.key" "$server/password"
  (cd "$server" && as_server_user "$pg_bin/initdb" -D "$server/data" -U "$PG_USER" --pwfile="$server/password" \
    --auth=scram-sha-256 --no-locale -E UTF8 --no-sync >"$work/initdb.log" 2>&1) || fail "initdb: $(tail -n 5 "$work/initdb.log")"
  printf "ssl = on\nssl_cert_file = '%s'\nssl_key_file = '%s'\n" "$server/server.crt" "$server/server.key" \
    >>"$server/data/postgresql.conf"
  printf 'local all all scram-sha-256\nhostssl all all 127.0.0.1/32 scram-sha-256\n' >"$server/data/pg_hba.conf"
  pg_port=$(free_port)
  (cd "$server" && as_server_user "$pg_bin/pg_ctl" start -D "$server/data" -w -l "$server/server.log" \
    -o "-k $server -p $pg_port -c listen_addresses=127.0.0.1 -F" >/dev/null) ||
    fail "the PostgreSQL server did not start: $(tail -n 5 "$server/server.log")"
}

stop_server() {
  [ -f "$server/data/postmaster.pid" ] &&
    (cd "$server" && as_server_user "$pg_bin/pg_ctl" stop -D "$server/data" -w -m fast >/dev/null 2>&1) || true
}

# A query over the server's socket, as the station's administrator.
server_query() {
  PGPASSWORD=$PG_PASSWORD "$pg_bin/psql" -h "$server" -p "$pg_port" -U "$PG_USER" -d "$PG_DATABASE" \
    -X -A -t -c "$1"
}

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
wait_for 30 records_in_server 1 || fail "the record did not reach the server: $(tail -n 5 "$server/server.log")"
close_program
check_record_whole
[ -z "$(ls "$data/Kestrova.spool" 2>/dev/null)" ] || fail "records are left in the spool: $(ls "$data/Kestrova.spool")"
echo "the Windows program delivered its record over TLS (verify-full) with the password from pgpass.conf; its hash checks"
