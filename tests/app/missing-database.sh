#!/usr/bin/env bash
# No database file: one error box captioned with the title, naming the missing file, before any
# window; then the orders window; closing it ends the program normally.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
start_program orders

text="$(wait_window Orders)"
expect_contains "$text" "$work/Northwind.mdb"
expect_showing "Orders,"
press_key Orders Return

wait_window Form1 >/dev/null
expect_showing "Form1,"
close_window Form1
expect_exit_code 0
