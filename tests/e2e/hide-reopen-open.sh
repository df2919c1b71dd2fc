#!/usr/bin/env bash
# Escape hides the launcher, a second start of the program shows it again, and a click on an
# icon runs that application (its script notes the opening in $HOME/opened.log) and hides the
# launcher.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
e2e_first_run_done
e2e_start_velmora hide-reopen-open
e2e_wait_shown

xdotool key Escape
e2e_wait_hidden
e2e_screenshot "$E2E_ARTIFACTS/hidden.png"
[ "$(e2e_pixel "$E2E_ARTIFACTS/hidden.png" 720 450)" = "$E2E_DESKTOP_RGB" ] ||
  e2e_fail "the desktop does not show after Escape"

timeout 10 "$VELMORA_BIN" >"$E2E_ARTIFACTS/second-start.out" 2>&1 ||
  e2e_fail "the second start did not hand over and leave"
kill -0 "$VELMORA_PID" || e2e_fail "the first instance is gone"
e2e_wait_shown
shot="$E2E_ARTIFACTS/reopened.png"
e2e_screenshot_showing "$shot" "Atlas Maps"
found=$(e2e_find_icons "$shot" "Atlas Maps")
read -r _ x y <<<"${found#Atlas Maps }"

xdotool mousemove "$x" "$y" click 1
e2e_wait_for "grep -q 'Atlas Maps opened' '$HOME/opened.log' 2>/dev/null" 10 ||
  e2e_fail "the click did not run Atlas Maps"
e2e_wait_hidden
grep -q 'dismiss reason=escape' "$(e2e_day_file)" || e2e_fail "the Escape is not logged"
grep -q 'dismiss reason=appOpened' "$(e2e_day_file)" || e2e_fail "the opening is not logged"
echo "PASS"
