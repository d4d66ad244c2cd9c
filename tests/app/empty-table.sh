#!/usr/bin/env bash
# An open but empty orders table: a screen reader still finds the grid's fourteen column titles.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 0
start_orders_window

expected="訂單號碼,客戶編號,員工編號,訂單日期,要貨日期,送貨日期,送貨方式,運費,收貨人,送貨地址,送貨城市,送貨行政區,送貨郵遞區號,送貨國家地區,"
actual="$(/usr/bin/python3 "$here/desktop.py" titles orders Form1 | tr '\n' ',')"
[ "$actual" = "$expected" ] || fail "the grid's column titles read '$actual', expected '$expected'"

close_window Form1
expect_exit_code 0
