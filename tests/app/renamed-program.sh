#!/usr/bin/env bash
# The program file under another name: the error box's caption follows the name.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
start_program MYORDERS.bin

text="$(wait_window Myorders)"
expect_contains "$text" "Northwind.mdb"
press_key Myorders Return
wait_window Form1 >/dev/null
close_window Form1
expect_exit_code 0
