# Shared steps of the whole-program tests of the program built for a database server, sourced
# after scenario.sh. The program's connection string names the libpq service "orders-test"; the
# scenario's own service file points it at a database of its own on the throwaway test server
# that the test command started. A scenario that cannot reach that server fails.
server="$(cat "${ORDERS_TEST_POSTGRES_CONNINFO_FILE:-/nonexistent}" 2>/dev/null)" ||
  fail "the test server did not start (ORDERS_TEST_POSTGRES_CONNINFO_FILE is '${ORDERS_TEST_POSTGRES_CONNINFO_FILE:-}')"
database="orders_program_$$_$RANDOM"

{
  echo "[orders-test]"
  for setting in $server; do
    case "$setting" in
      dbname=*) ;;
      *) echo "$setting" ;;
    esac
  done
  echo "dbname=$database"
} >"$work/pg_service.conf"
export PGSERVICEFILE="$work/pg_service.conf"

drop_server_database() {
  psql -X -q "$server" -c "DROP DATABASE IF EXISTS $database WITH (FORCE)" >/dev/null 2>&1 || true
}

# Makes the scenario's database, dropped again at exit, and writes `orders` sample orders to it.
make_server_database() {
  psql -X -q -v ON_ERROR_STOP=1 "$server" -c "CREATE DATABASE $database" >/dev/null ||
    fail "the test server cannot be reached"
  trap 'cleanup; drop_server_database' EXIT
  "$sample_database_tool" --postgres "service=orders-test" --orders "$1" >/dev/null ||
    fail "the sample data could not be written to the server"
}
