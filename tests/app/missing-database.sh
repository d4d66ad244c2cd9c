#!/usr/bin/env bash
# No database file: one error box captioned with the title, naming the missing file, before any
# window, also written to standard error as one line; then the orders window; closing it ends the
# program normally, with exit code 0 as after any normal end.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
start_program orders
expect_error_box_then_orders_window Orders "$work/Northwind.mdb"
expect_error_line "Could not find file" "$work/Northwind.mdb"
