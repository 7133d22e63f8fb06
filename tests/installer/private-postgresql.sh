# A private PostgreSQL server on 127.0.0.1 that takes TCP connections only over
# TLS with a password, its certificate signed by an authority of our own:
# sourced, not run, by the PostgreSQL leg and by the test of this file itself.
#
# The sourcing script sets `work` (its own folder) and has a `fail` function.
# The server's files live in a folder of their own under TMPDIR, never under
# `work`: as root the server runs as nobody, who cannot enter a work folder
# inside a folder only its owner may enter (a clone in a `mktemp -d` folder).
# stop_server removes that folder.

readonly PG_USER=kestrova
readonly PG_DATABASE=postgres
readonly PG_PASSWORD=only-in-the-password-file

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
server=""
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

# The folder is open to the server's user (mktemp makes it the owner's alone);
# the key and the password are the server user's alone.
start_server() {
  [ -x "$pg_bin/initdb" ] || fail "no PostgreSQL server on this machine (package postgresql)"
  server=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-postgresql.XXXXXX")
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

# The server's log is kept in the work folder for whoever reads a failure.
stop_server() {
  [ -n "$server" ] || return 0
  [ -f "$server/data/postmaster.pid" ] &&
    (cd "$server" && as_server_user "$pg_bin/pg_ctl" stop -D "$server/data" -w -m fast >/dev/null 2>&1) || true
  cp "$server/server.log" "$work/server.log" 2>/dev/null || true
  rm -rf "$server"
  server=""
}

server_log_tail() { tail -n 5 "$server/server.log" 2>/dev/null; }

# A query over the server's socket, as the station's administrator.
server_query() {
  PGPASSWORD=$PG_PASSWORD "$pg_bin/psql" -h "$server" -p "$pg_port" -U "$PG_USER" -d "$PG_DATABASE" \
    -X -A -t -c "$1"
}
