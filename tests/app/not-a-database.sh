#!/usr/bin/env bash
# A database file that is not a database: one error box naming the file; the program goes on and
# ends normally; the file is left as it was.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
printf 'These are notes about orders, not a database.\n' >"$work/Northwind.mdb"
checksum_before="$(sha256sum <"$work/Northwind.mdb")"
start_program orders

text="$(wait_window Orders)"
expect_contains "$text" "$work/Northwind.mdb"
expect_showing "Orders,"
press_key Orders Return

wait_window Form1 >/dev/null
expect_showing "Form1,"
close_window Form1
expect_exit_code 0
[ "$(sha256sum <"$work/Northwind.mdb")" = "$checksum_before" ] || fail "the file was changed"
