#!/usr/bin/env bash
# A first start over the demo home: the launch line in the day's log, every demo application
# placed in "layout.json", and the grid on screen in the icons' own colours. The screenshot is
# kept as start.png among the artefacts.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home

e2e_start_velmora start
e2e_wait_shown
shot="$E2E_ARTIFACTS/start.png"
e2e_screenshot_showing "$shot" "Atlas Maps" "Cobalt Code" "Juniper Tasks" "Orchid Paint" "Umber Clock"
echo "screenshot: $shot"

grep -q '\[system\] launch version=' "$(e2e_day_file)" || e2e_fail "the day's log has no launch line"
placed=$(python3 "$E2E_SOURCE_DIR/tests/e2e/app-ids.py" placed "$E2E_STORE/layout.json")
installed=$(python3 "$E2E_SOURCE_DIR/tests/e2e/app-ids.py" installed "$HOME/Applications")
[ "$placed" = "$installed" ] ||
  e2e_fail "layout.json does not place every demo application once: $(diff <(echo "$placed") <(echo "$installed"))"
[ "$(echo "$placed" | wc -l)" -eq 45 ] || e2e_fail "the demo home has 45 applications"
echo "PASS"
