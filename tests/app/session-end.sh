#!/usr/bin/env bash
# The system ends the user's session while the program runs (SIGTERM): the program agrees, runs
# its exit sequence and ends normally, leaving the database file intact. Ended while its start-up
# error box is on screen, it ends as well, without opening its window.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 40
remember_database
start_orders_window
kill -TERM "$program_pid"
expect_exit_code 0
expect_database_unchanged
expect_database_intact

# No database: the start-up error box is on screen when the session ends.
rm -f "$work/Northwind.mdb"
start_program orders
wait_window Orders >/dev/null
kill -TERM "$program_pid"
expect_exit_code 0
if grep -q "Form1" <<<"$(showing_windows 2>/dev/null || true)"; then
  fail "the orders window opened after the session ended"
fi
