#!/usr/bin/env bash
# The PostgreSQL leg's private server from a work folder inside a folder that
# only its owner may enter, as in a clone made in a `mktemp -d` folder: as root
# the server runs as nobody, and still starts, takes a connection over TLS
# (verify-full) with the password, and leaves nothing behind when stopped.
set -euo pipefail
closed=$(mktemp -d)
work=$closed/clone/build/tests/installer/postgresql
mkdir -p "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
source "$(dirname "$0")/private-postgresql.sh"
trap 'stop_server; rm -rf "$closed"' EXIT

[ "$(stat -c %a "$closed")" = 700 ] || fail "mktemp -d made $closed open to others"
make_certificates
start_server
answer=$(PGPASSWORD=$PG_PASSWORD "$pg_bin/psql" -X -A -t -c "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()" \
  "host=127.0.0.1 port=$pg_port dbname=$PG_DATABASE user=$PG_USER sslmode=verify-full sslrootcert=$work/tls/authority.crt")
[ "$answer" = t ] || fail "the connection is not over TLS: $answer"
left=$server
stop_server
[ ! -e "$left" ] || fail "the server's folder $left is left behind"
echo "the private server ran as $( [ "$(id -u)" = 0 ] && echo nobody || id -un) from $work and took a TLS connection"
