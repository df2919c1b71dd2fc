#!/usr/bin/env bash
# A drag of one icon onto another, made with the real pointer: the launcher makes a folder of
# the two, and "layout.json" then holds that folder with both applications.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
e2e_start_velmora drag-new-folder
e2e_wait_shown

shot="$E2E_ARTIFACTS/before.png"
e2e_screenshot_showing "$shot" "Atlas Maps" "Aurora Stocks"
found=$(e2e_find_icons "$shot" "Atlas Maps" "Aurora Stocks")
read -r _ _ _ from_x from_y <<<"$(grep '^Atlas Maps ' <<<"$found")"
read -r _ _ _ to_x to_y <<<"$(grep '^Aurora Stocks ' <<<"$found")"
layout="$E2E_STORE/layout.json"
before=$(stat -c %Y.%s "$layout")

# Pressed and moved at once (a long press would open edit mode and keep the drop in a draft),
# carried in small steps, held over the target's middle, and released.
xdotool mousemove "$from_x" "$from_y" mousedown 1
steps=12
for i in $(seq 1 $steps); do
  xdotool mousemove $((from_x + (to_x - from_x) * i / steps)) $((from_y + (to_y - from_y) * i / steps))
  sleep 0.02
done
sleep 0.3
xdotool mousemove "$to_x" "$to_y"
sleep 0.2
e2e_screenshot "$E2E_ARTIFACTS/hovering.png"
xdotool mouseup 1

e2e_wait_for "[ \"\$(stat -c %Y.%s '$layout')\" != '$before' ]" 10 ||
  e2e_fail "layout.json was not saved after the drop"
sleep 0.5 # the landing
e2e_screenshot "$E2E_ARTIFACTS/after.png"
python3 - "$layout" "$HOME/Applications" <<'PY' || e2e_fail "layout.json holds no folder of both"
import json, plistlib, sys
layout, apps = sys.argv[1], sys.argv[2]
def bundle(name):
    with open(f"{apps}/{name}.app/Contents/Info.plist", "rb") as stream:
        return "bundle:" + plistlib.load(stream)["CFBundleIdentifier"]
wanted = {bundle("Atlas Maps"), bundle("Aurora Stocks")}
with open(layout) as stream:
    document = json.load(stream)
shown = {item["folderID"] for page in document["pages"] for item in page["items"]
         if item["kind"] == "folder"}
for folder in document["folders"]:
    members = [app for page in folder["pages"] for app in page["appIDs"]]
    if folder["id"] in shown and sorted(members) == sorted(wanted):
        print("folder", folder["name"], members)
        sys.exit(0)
sys.exit(1)
PY
grep -q 'dragDrop action=createFolder count=1 surface=main' "$(e2e_day_file)" ||
  e2e_fail "the drop is not logged"
echo "PASS"
