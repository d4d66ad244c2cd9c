#!/usr/bin/env bash
# A database file that is not a database: one error box naming the file; the program goes on and
# ends normally; the file is left as it was.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
printf 'These are notes about orders, not a database.\n' >"$work/Northwind.mdb"
remember_database
start_program orders
expect_error_box_then_orders_window Orders "$work/Northwind.mdb"
expect_database_unchanged
