#!/usr/bin/env bash
# Database files made by someone else to hold the program up. The system's request to end
# (SIGTERM) ends the program within moments whatever it waits for, and stores nothing: during the
# start-up open of an orders table that is a view over a recursive query without end, and during
# the Post of an order whose trigger has many seconds of work. A table with a generated 20 MB blob
# beside the columns the window shows opens at once, the blob never read.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display

orders_columns='"訂單號碼", "客戶編號", "員工編號", "訂單日期", "要貨日期", "送貨日期", "送貨方式",
  "運費", "收貨人", "送貨地址", "送貨城市", "送貨行政區", "送貨郵遞區號", "送貨國家地區"'

# The sample file, changed by `sql`.
make_hostile_file() {
  rm -f "$work/Northwind.mdb"
  make_sample_database 40
  sqlite3 "$work/Northwind.mdb" "$1" || fail "the hostile file could not be made"
  remember_database
}

# Sends SIGTERM and checks that the program ends normally within a generous bound (the goal is
# far less: the time taken is printed), and that the file is as it was.
end_session_and_expect_prompt_exit() {
  local started ended
  started="$(date +%s%N)"
  kill -TERM "$program_pid"
  for _ in $(seq 1 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program still runs 5 seconds after SIGTERM ($1)"
  ended="$(date +%s%N)"
  echo "$1: the program ended $(((ended - started) / 1000000)) ms after SIGTERM"
  expect_exit_code 0
  expect_database_unchanged "$1"
}

# The orders are a view whose recursive query never yields a row: the open at start-up never
# ends by itself, and no window has been shown yet.
make_hostile_file "ALTER TABLE \"訂貨主檔\" RENAME TO \"真的訂貨主檔\";
  CREATE VIEW \"訂貨主檔\" AS WITH RECURSIVE endless(i) AS (SELECT 1 UNION ALL
    SELECT i + 1 FROM endless) SELECT $orders_columns FROM \"真的訂貨主檔\"
  WHERE (SELECT count(*) FROM endless) > 0;"
start_program orders
sleep 1.5
kill -0 "$program_pid" 2>/dev/null || fail "the program ended by itself: $(cat "$work/program-output.txt")"
[ -z "$(showing_windows)" ] || fail "a window showed before the endless open was over"
end_session_and_expect_prompt_exit "during the endless open"

# Each new order makes a trigger count pairs among 40,000 numbers, a minute's work or more.
make_hostile_file "CREATE TABLE numbers (i INTEGER);
  INSERT INTO numbers WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n
    WHERE i < 40000) SELECT i FROM n;
  CREATE TRIGGER busy AFTER INSERT ON \"訂貨主檔\" BEGIN
    SELECT count(*) FROM numbers a, numbers b WHERE a.i + b.i = 0; END;"
start_orders_window
cat >"$work/post-new-order.py" <<'PY'
import sys
import time

sys.path.insert(0, sys.argv[1])
from order_windows import button, click, wait_for, window

orders = wait_for("Form1", lambda: window("Form1"))
insert, post = button(orders, "Insert"), button(orders, "Post")
click(insert)
time.sleep(0.5)
click(post)
PY
/usr/bin/python3 "$work/post-new-order.py" "$here" || fail "could not post a new order"
sleep 1
end_session_and_expect_prompt_exit "during the trigger's Post"
# The Post did run, and was stopped rather than finished.
expect_error_line "The wait was stopped" "nothing was stored (interrupted)"

# A generated blob of 20 MB in every row, more than the program reads of any value: the window
# shows the orders, as the blob's column is no field's, and the program never held the blobs (40
# of them would take 800 MB, read once).
make_hostile_file "ALTER TABLE \"訂貨主檔\" ADD COLUMN \"附件\" BLOB
  GENERATED ALWAYS AS (zeroblob(20000000)) VIRTUAL;"
start_orders_window
expect_showing "Form1,"
peak_kb="$(awk '/^VmHWM:/ {print $2}' "/proc/$program_pid/status")"
[ "$peak_kb" -lt 400000 ] || fail "the program held $peak_kb kB at its peak"
[ "$(/usr/bin/python3 "$here/desktop.py" grid orders Form1 | awk '{print $5}')" = "10248" ] ||
  fail "the first order is not shown"
end_session_and_expect_prompt_exit "with a generated blob"
