#!/usr/bin/env bash
# The program file under another name: the error box's caption follows the name.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
start_program MYORDERS.bin
expect_error_box_then_orders_window Myorders "Northwind.mdb"
