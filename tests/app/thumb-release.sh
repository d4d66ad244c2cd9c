#!/usr/bin/env bash
# Dragging the thumb of the orders grid's vertical scroll bar leaves the current order where it
# is while the button is held; releasing it makes the order at the thumb's place current.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 60
start_orders_window

read -r grid_x grid_y grid_width grid_height first_order < <(/usr/bin/python3 "$here/desktop.py" grid orders Form1) ||
  fail "no grid in the orders window"
current_order() {
  /usr/bin/python3 "$here/desktop.py" grid orders Form1 | cut -d' ' -f5
}
# Events sent to the program are handled in turn; a read that follows them by a moment sees
# their effect if they had one.
settle() {
  sleep 0.5
}

# The bar stands at the grid's right edge, inside its 2-pixel frame, and its thumb starts just
# below the line-up arrow: with 60 orders and about 30 rows on screen it is half the bar long.
bar_x=$((grid_x + grid_width - 2 - 7))
thumb_y=$((grid_y + 2 + 40))
xdotool mousemove "$bar_x" "$thumb_y" mousedown 1
settle
[ "$(current_order)" = "$first_order" ] || fail "pressing the thumb moved the current order"
for step in 40 80 120 160; do
  xdotool mousemove "$bar_x" "$((thumb_y + step))"
done
settle
held_order="$(current_order)"
[ "$held_order" = "$first_order" ] ||
  fail "the current order moved from $first_order to $held_order while the thumb was held"

xdotool mouseup 1
for _ in $(seq 1 50); do
  [ "$(current_order)" != "$first_order" ] && break
  sleep 0.1
done
released_order="$(current_order)"
[ "$released_order" -gt $((first_order + 10)) ] ||
  fail "releasing the thumb 160 pixels down made order $released_order current (first: $first_order)"

close_window Form1
expect_exit_code 0
