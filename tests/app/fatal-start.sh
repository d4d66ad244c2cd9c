#!/usr/bin/env bash
# The database layer cannot be made ready: building the first window fails, the fatal report
# names the exception's class, the place and the message (on standard error too, as one line), no
# window is shown, and the program ends with exit code 1.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 5
start_program orders ORDERS_TEST_DATABASE_LAYER_UNAVAILABLE=1

text="$(wait_window "Application Error")"
expect_contains "$text" "EOleSysError"
expect_contains "$text" "while creating Form1"
expect_contains "$text" "Error creating object.  Please verify that the Microsoft Data Access Components 2.1 (or later) have been properly installed."
expect_showing "Application Error,"
press_key "Application Error" Return
expect_exit_code 1
expect_error_line "Exception EOleSysError in module orders while creating Form1" \
  ". Error creating object.  Please verify"
