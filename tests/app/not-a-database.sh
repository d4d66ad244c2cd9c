#!/usr/bin/env bash
# A database file that is not a database: one error box naming the file; the program goes on and
# ends normally; the file is left as it was.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
printf 'These are notes about orders, not a database.\n' >"$work/Northwind.mdb"
checksum_before="$(sha256sum <"$work/Northwind.mdb")"
start_program orders
expect_error_box_then_orders_window Orders "$work/Northwind.mdb"
[ "$(sha256sum <"$work/Northwind.mdb")" = "$checksum_before" ] || fail "the file was changed"
