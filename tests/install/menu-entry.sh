#!/usr/bin/env bash
# The installed program started as a desktop starts it from its menu: the menu entry's command
# line, looked up on the PATH, from a folder that holds no database. It runs in the user's data
# folder: the first start makes it, with a sample database in it that the orders window opens,
# and says so; a database the user removed later is not made again (the one error box names the
# missing database there); and with a database of one's own there the orders window opens on it,
# as it does when the command is typed.
install_tests="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The scenario helpers read their two arguments as a program and a tool; here both come from the
# installation below.
source "$install_tests/../app/scenario.sh"
source "$install_tests/installation.sh"
trap 'rm -rf "$installation_work"; cleanup' EXIT

install_into_prefix
sample_database_tool="$prefix/libexec/orders/make-sample-database"
command_line="$(desktop_value Exec)"
# The field codes (%f, %U, ...) stand for files a desktop passes: it passes none here.
command_line="$(echo "$command_line" | sed -E 's/ ?%[fFuUdDnNickvm]//g')"
[ -n "$command_line" ] || fail "the menu entry has no command"

# Starts the menu entry's command line with the environment settings given, from a folder
# of no importance, as a desktop's menu does.
start_from_menu() {
  mkdir -p "$work/elsewhere"
  cd "$work/elsewhere"
  env "$@" PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    sh -c "exec $command_line" >"$work/program-output.txt" 2>&1 &
  program_pid=$!
  program_name=orders
}

start_display

# No data folder yet, and XDG_DATA_HOME unset: ~/.local/share/orders is made, with a sample
# database in it, and the orders window opens on it without an error box.
mkdir -p "$work/home"
start_from_menu -u XDG_DATA_HOME HOME="$work/home"
wait_window Form1 >/dev/null
expect_showing "Form1,"
[ -d "$work/home/.local/share/orders" ] || fail "the data folder was not made"
[ "$(stat -c %a "$work/home/.local/share/orders")" = 700 ] ||
  fail "the data folder is open to others: $(stat -c %a "$work/home/.local/share/orders")"
[ "$(sqlite3 "$work/home/.local/share/orders/Northwind.mdb" 'SELECT count(*) FROM "訂貨主檔"')" = 830 ] ||
  fail "no sample database was made in the data folder"
close_window Form1
expect_exit_code 0
expect_contains "$(cat "$work/program-output.txt")" \
  "orders: made a sample database, $work/home/.local/share/orders/Northwind.mdb"

# The user removed that database: it is not made again, and the one error box names it.
rm "$work/home/.local/share/orders/Northwind.mdb"
start_from_menu -u XDG_DATA_HOME HOME="$work/home"
expect_error_box_then_orders_window Orders "$work/home/.local/share/orders/Northwind.mdb"
[ ! -e "$work/home/.local/share/orders/Northwind.mdb" ] || fail "the sample database was made again"

# A database in the data folder that XDG_DATA_HOME names: the orders window alone, on it.
mkdir -p "$work/data/orders"
"$sample_database_tool" --output "$work/data/orders/Northwind.mdb" --orders 12 >/dev/null
start_from_menu HOME="$work/home" XDG_DATA_HOME="$work/data"
wait_window Form1 >/dev/null
expect_showing "Form1,"
# The first order of that file is the current one.
first_order="$(sqlite3 "$work/data/orders/Northwind.mdb" \
  'SELECT "訂單號碼" FROM "訂貨主檔" ORDER BY rowid LIMIT 1')"
selected_order="$(/usr/bin/python3 "$here/desktop.py" grid orders Form1 | cut -d' ' -f5)"
[ "$selected_order" = "$first_order" ] ||
  fail "the orders window shows order '$selected_order', not the file's first order $first_order"
close_window Form1
expect_exit_code 0

# The command typed in a terminal by a relative path, from the installation's own folder: the
# same data folder and database.
cd "$prefix"
env HOME="$work/home" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 bin/orders >"$work/program-output.txt" 2>&1 &
program_pid=$!
wait_window Form1 >/dev/null
expect_showing "Form1,"
close_window Form1
expect_exit_code 0
echo "passed"
