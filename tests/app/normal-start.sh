#!/usr/bin/env bash
# A sample database: no error box, the orders window only, which carries the program's icon;
# closing it ends the program normally and leaves the database file intact.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 40
checksum_before="$(sha256sum <"$work/Northwind.mdb")"
start_program orders

wait_window Form1 >/dev/null
expect_showing "Form1,"
window="$(xdotool search --onlyvisible --name '^Form1$' | head -n1)"
xprop -id "$window" _NET_WM_ICON | grep -q "^_NET_WM_ICON(CARDINAL) = " ||
  fail "the orders window has no icon"
close_window Form1
expect_exit_code 0
[ "$(sha256sum <"$work/Northwind.mdb")" = "$checksum_before" ] || fail "the database file changed"
[ "$(sqlite3 "$work/Northwind.mdb" 'PRAGMA integrity_check;')" = "ok" ] ||
  fail "the database file is damaged"
