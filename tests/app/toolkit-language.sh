#!/usr/bin/env bash
# The toolkit's own texts follow the user's language: the OK button of an error box reads as the
# toolkit's translation for the session's locale says (it needs no locale generated on the
# system), while the program's own message stays as it is.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display

# Starts the program in the locale `locale` on a folder without a database and checks the
# buttons of the error box.
expect_ok_button_in() {
  local locale="$1" expected="$2" text actual
  start_program orders LANGUAGE= LC_ALL="$locale" LANG="$locale"
  text="$(wait_window Orders)"
  expect_contains "$text" "Could not find file '$work/Northwind.mdb'"
  actual="$(/usr/bin/python3 "$here/desktop.py" buttons orders Orders | tr '\n' ',')"
  [ "$actual" = "$expected," ] || fail "in $locale the error box's buttons read '$actual', expected '$expected,'"
  press_key Orders Return
  wait_window Form1 >/dev/null
  close_window Form1
  expect_exit_code 0
}

expect_ok_button_in en_US.UTF-8 "OK"
expect_ok_button_in zh_TW.UTF-8 "確定"
