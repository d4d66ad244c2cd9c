#!/usr/bin/env bash
# No database file: one error box captioned with the title, naming the missing file, before any
# window; then the orders window; closing it ends the program normally.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
start_program orders
expect_error_box_then_orders_window Orders "$work/Northwind.mdb"
