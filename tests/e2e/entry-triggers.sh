#!/usr/bin/env bash
# The entry triggers of the real program: the recorded global shortcut (Ctrl+Alt+L, as the
# settings panel's recorder stores it) shows and hides the launcher, and pushing the pointer
# into the chosen corner (bottom right) shows it. The shortcut is a key grab, the corner follows
# the pointer's raw motion, so xdotool moves it relatively (an absolute move only warps it).
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
mkdir -p "$XDG_CONFIG_HOME/velmora" "$E2E_STORE"
echo '{"KeyboardShortcuts_toggleLauncher": "Ctrl+Alt+L"}' \
  >"$XDG_CONFIG_HOME/velmora/com.quillhaven.velmora.json"
cat >"$E2E_STORE/preferences.json" <<'JSON'
{
  "schemaVersion": 2,
  "entries": {"pinch": true, "launchpadKey": true, "hotkey": true, "hotCorner": true},
  "hotCorner": "bottomRight",
  "showMenuBarIcon": true,
  "sortMode": "custom",
  "gridColumns": 7,
  "gridRows": 5,
  "hideNames": false,
  "legacyRestorePromptShown": true,
  "loginItemRegistered": true,
  "onboardingShown": true,
  "preferredInput": "automatic"
}
JSON
e2e_start_velmora entry-triggers
e2e_wait_shown
xdotool key Escape
e2e_wait_hidden

xdotool key ctrl+alt+l
e2e_wait_shown
e2e_screenshot_showing "$E2E_ARTIFACTS/shortcut-shown.png" "Atlas Maps"
xdotool key ctrl+alt+l
e2e_wait_hidden

xdotool mousemove 700 400
sleep 0.3
e2e_launcher_shown && e2e_fail "moving the pointer elsewhere showed the launcher"
xdotool mousemove_relative -- 3000 3000
e2e_wait_shown
e2e_screenshot_showing "$E2E_ARTIFACTS/corner-shown.png" "Atlas Maps"

day=$(e2e_day_file)
grep -q '\[entry\] custom shortcut$' "$day" || e2e_fail "the shortcut is not logged"
grep -q '\[entry\] hot corner$' "$day" || e2e_fail "the hot corner is not logged"
grep -q '^INPUT-DIAGNOSTICS {.*"event":"providerStart"' "$E2E_ARTIFACTS/entry-triggers.out" ||
  e2e_fail "no providerStart record on standard output"
echo "PASS"
