#!/usr/bin/env bash
# Deleting an application of the user's own Applications folder with the real pointer and keys:
# a long press opens editing, the delete badge asks above the launcher, Escape keeps the
# application, Return moves its bundle into the freedesktop Trash, and the catalog's refresh
# takes its icon off the grid while its place in the layout is kept.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
e2e_first_run_done
e2e_start_velmora delete-app
e2e_wait_shown

# Its colours are far from every other icon's on the first page, so its pixels are its own.
name="Glimmer Calendar"
bundle="$HOME/Applications/$name.app"
trash="$XDG_DATA_HOME/Trash"
app_id="bundle:$(python3 -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb"))["CFBundleIdentifier"])' "$bundle/Contents/Info.plist")"
day=$(e2e_day_file)
lines() { grep -c -- "$1" "$day" || true; }

shot="$E2E_ARTIFACTS/before.png"
e2e_screenshot_showing "$shot" "$name"
read -r _ _ _ x y left top right bottom <<<"$(e2e_find_icons --bounds "$shot" "$name")"
# The badge sits on the icon's top left corner: its centre 0.13 of the icon's side in from each
# edge, the body taking 824/1024 of the side.
side=$(((right - left + 1) * 1024 / 824))
badge_x=$(((left + right) / 2 - side / 2 + side * 13 / 100))
badge_y=$(((top + bottom) / 2 - side / 2 + side * 13 / 100))

# A long press opens editing; the badges come once the recycler has answered.
xdotool mousemove "$x" "$y" mousedown 1
sleep 1
xdotool mouseup 1
sleep 1
e2e_screenshot "$E2E_ARTIFACTS/editing.png"

# The question's window: ours, visible, a transient of another visible window of ours (the
# launcher's; the launcher itself is a transient of Qt's hidden group leader).
question_window() {
  local ids id target
  ids=$(xdotool search --onlyvisible --pid "$VELMORA_PID" 2>/dev/null) || return 1
  for id in $ids; do
    target=$(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*$') || continue
    if grep -qx "$((target))" <<<"$ids"; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
# Presses the badge and waits for the question ($1: how many were asked before), then checks
# that it is in front of the launcher and has the keyboard.
ask() {
  xdotool mousemove "$badge_x" "$badge_y" click 1
  e2e_wait_for "[ \$(lines 'delete: confirm shown') -gt $1 ]" 10 ||
    e2e_fail "the badge at $badge_x,$badge_y asked nothing"
  e2e_wait_for "question_window >/dev/null" 10 || e2e_fail "no question window is shown"
  question=$(question_window)
  launcher=$(xprop -id "$question" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')
  python3 - "$question" "$launcher" "$(xprop -root _NET_CLIENT_LIST_STACKING)" <<'PY' ||
import sys
question, launcher, stacking = int(sys.argv[1]), int(sys.argv[2], 16), sys.argv[3]
order = [int(word.strip(","), 16) for word in stacking.split("#", 1)[1].split()]
sys.exit(0 if launcher in order and question in order and
         order.index(question) > order.index(launcher) else 1)
PY
    e2e_fail "the question ($question) is not stacked above the launcher window ($launcher): $(xprop -root _NET_CLIENT_LIST_STACKING)"
  e2e_wait_for "[ \"\$(xdotool getwindowfocus)\" = '$question' ]" 5 ||
    e2e_fail "the question does not have the keyboard"
  sleep 0.3
}

ask 0
e2e_screenshot "$E2E_ARTIFACTS/asking.png"
xdotool key Escape
e2e_wait_for "[ \$(lines 'delete: done') -ge 1 ]" 10 || e2e_fail "the cancel was not carried out"
grep -q 'delete: confirm cancelled' "$day" || e2e_fail "the cancel is not logged"
[ -f "$bundle/Contents/Info.plist" ] || e2e_fail "a cancelled deletion moved the bundle"
[ -z "$(ls -A "$trash/files" 2>/dev/null)" ] || e2e_fail "a cancelled deletion put something in the Trash"
e2e_screenshot_showing "$E2E_ARTIFACTS/cancelled.png" "$name"

ask 1
xdotool key Return
e2e_wait_for "[ \$(lines 'delete: done') -ge 2 ]" 10 || e2e_fail "the deletion was not carried out"
grep -q 'delete: confirm accepted' "$day" || e2e_fail "the confirmation is not logged"
[ ! -e "$bundle" ] || e2e_fail "the bundle is still in Applications"
[ -f "$trash/files/$name.app/Contents/Info.plist" ] || e2e_fail "the bundle is not in the Trash"
grep -q "^Path=.*Glimmer%20Calendar.app$" "$trash/info/$name.app.trashinfo" ||
  e2e_fail "the Trash does not know where the bundle came from"
# While editing, the layout queues the new catalog for the end of the session.
e2e_wait_for "grep -qE '(incoming|catalog)Apps=44' '$day'" 10 || e2e_fail "the catalog was not refreshed"
gone() {
  e2e_screenshot "$E2E_ARTIFACTS/deleted.png"
  [ "$(e2e_icon_pixels "$E2E_ARTIFACTS/deleted.png" "$name")" -lt 200 ]
}
e2e_wait_for gone 10 || e2e_fail "the deleted application's icon still shows"
! grep -q 'failure kind=' "$day" || e2e_fail "a failure was reported: $(grep 'failure kind=' "$day")"

# Editing ends; the application's place stays in the layout, for a reinstall.
xdotool key Escape
sleep 1
placed=$(python3 "$E2E_SOURCE_DIR/tests/e2e/app-ids.py" placed "$E2E_STORE/layout.json")
grep -qx "$app_id" <<<"$placed" || e2e_fail "the deleted application lost its place in layout.json"
echo "PASS"
