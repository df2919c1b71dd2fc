#!/usr/bin/env bash
# A change of the grid's columns from the launcher's background menu, on the real program: the
# Columns stepper's plus button takes the grid from seven to eight columns, the preferences file
# keeps the new count, and the grid is drawn again with it while shown (the eighth application,
# Cobalt Code, moves up into the first row and the columns draw closer together).
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
e2e_first_run_done
e2e_start_velmora grid-columns
e2e_wait_shown

# "X Y" of demo application $2's icon in the screenshot $1.
icon_centre() {
  local count x y
  read -r count x y <<<"$(e2e_find_icons "$1" "$2" | sed "s/^$2 //")"
  [ "$count" -ge 2000 ] || e2e_fail "$1 does not show $2"
  echo "$x $y"
}
before="$E2E_ARTIFACTS/seven-columns.png"
e2e_screenshot_showing "$before" "Atlas Maps" "Aurora Stocks" "Cobalt Code"
read -r atlasX atlasY <<<"$(icon_centre "$before" "Atlas Maps")"
read -r auroraX _ <<<"$(icon_centre "$before" "Aurora Stocks")"
read -r _ cobaltY <<<"$(icon_centre "$before" "Cobalt Code")"
[ "$cobaltY" -gt $((atlasY + 50)) ] || e2e_fail "Cobalt Code already in the first row"

# The background menu opens at the pointer, on an empty spot above the grid. Its rows: Settings…,
# Sort By, a separator, then the Columns stepper, whose plus button sits 194 by 58 pixels in.
xdotool mousemove 100 60 click 3
e2e_wait_for 'e2e_menu_window >/dev/null' 5 || e2e_fail "no background menu"
sleep 0.3
menu=$(e2e_menu_window)
X=0 Y=0
eval "$(xdotool getwindowgeometry --shell "$menu" | grep -E '^(X|Y)=')"
e2e_screenshot "$E2E_ARTIFACTS/background-menu.png"
xdotool mousemove $((X + 194)) $((Y + 58)) click 1
e2e_wait_for "grep -q '\"gridColumns\": 8' '$E2E_STORE/preferences.json'" 10 ||
  e2e_fail "the Columns stepper did not save eight columns"
python3 - "$E2E_STORE/preferences.json" <<'PY' || e2e_fail "the preferences file is not whole"
import json, sys
saved = json.load(open(sys.argv[1]))
assert saved["gridColumns"] == 8 and saved["gridRows"] == 5, saved
PY
xdotool key Escape
e2e_wait_for '! e2e_menu_window >/dev/null' 5 || e2e_fail "the menu stayed open"

# The grid shown is drawn again with eight columns: Cobalt Code joins the first row, to the
# right of the others, and the first two columns are closer.
after="$E2E_ARTIFACTS/eight-columns.png"
deadline=$((SECONDS + 10))
until e2e_screenshot "$after" &&
  read -r cobaltX cobaltY <<<"$(icon_centre "$after" "Cobalt Code")" &&
  [ "$cobaltY" -lt $((atlasY + 20)) ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the grid was not drawn with eight columns"
  sleep 0.2
done
read -r atlasX2 _ <<<"$(icon_centre "$after" "Atlas Maps")"
read -r auroraX2 _ <<<"$(icon_centre "$after" "Aurora Stocks")"
[ "$cobaltX" -gt "$auroraX2" ] || e2e_fail "Cobalt Code is not at the end of the first row"
[ $((auroraX2 - atlasX2)) -lt $((auroraX - atlasX)) ] ||
  e2e_fail "the columns did not draw closer ($atlasX..$auroraX, then $atlasX2..$auroraX2)"
echo "PASS"
