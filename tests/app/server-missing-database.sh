#!/usr/bin/env bash
# The program built for a server, on a server without its database: one error box with the
# server's own message, before any window; then the empty orders window; closing it ends the
# program normally.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
source "$(dirname "${BASH_SOURCE[0]}")/server-scenario.sh"
start_display
start_program orders "PGSERVICEFILE=$PGSERVICEFILE"
expect_error_box_then_orders_window Orders "database \"$database\" does not exist"
