#!/usr/bin/env bash
# A sample database: no error box, the orders window only, which carries the program's icon;
# closing it ends the program normally and leaves the database file intact.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 40
remember_database
start_orders_window
expect_showing "Form1,"
# Only the icon's first numbers are fetched (-len): the whole of it is some megabytes of text.
window="$(xdotool search --onlyvisible --name '^Form1$' | head -n1)"
icon="$(xprop -len 16 -id "$window" _NET_WM_ICON)"
expect_contains "$icon" "_NET_WM_ICON(CARDINAL) = "
close_window Form1
expect_exit_code 0
expect_database_unchanged
expect_database_intact
