#!/usr/bin/env bash
# A bundle copied into the Applications folder while the launcher runs appears after the
# refresh, without a restart; removed again, it disappears.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
e2e_first_run_done
e2e_start_velmora catalog-change
e2e_wait_shown

# New applications go to the last page; Control with an arrow turns the page.
xdotool key ctrl+Right
e2e_screenshot_showing "$E2E_ARTIFACTS/last-page.png" "Zephyr Translate"
# The copy has Beacon Mail's icon; count that icon's pixels on the last page.
before=$(e2e_icon_pixels "$E2E_ARTIFACTS/last-page.png" "Beacon Mail")
shot_count() {
  e2e_screenshot "$E2E_ARTIFACTS/$1.png"
  shown=$(e2e_icon_pixels "$E2E_ARTIFACTS/$1.png" "Beacon Mail")
}

copy="$HOME/Applications/Nova Beacon.app"
cp -a "$HOME/Applications/Beacon Mail.app" "$copy.partial"
sed -i 's/Beacon Mail/Nova Beacon/; s/beaconmail/novabeacon/' "$copy.partial/Contents/Info.plist"
mv "$copy.partial" "$copy"
day=$(e2e_day_file)
e2e_wait_for "grep -q 'catalogApps=46' '$day'" 15 || e2e_fail "the new bundle was not taken in"
# Read whole before matching: grep -q closing the pipe early fails the writer under pipefail.
placed=$(python3 "$E2E_SOURCE_DIR/tests/e2e/app-ids.py" placed "$E2E_STORE/layout.json")
grep -qx 'bundle:dev.velmora.demo.novabeacon' <<<"$placed" || e2e_fail "the new application was not placed"
e2e_wait_for 'shot_count last-page-added && [ "$shown" -ge $((before + 2000)) ]' 10 ||
  e2e_fail "the new icon does not show ($before → $shown)"

rm -rf "$copy"
e2e_wait_for "[ \$(grep -c 'catalogApps=45' '$day') -ge 2 ]" 15 ||
  e2e_fail "the removal was not taken in"
e2e_wait_for 'shot_count last-page-removed && [ "$shown" -le $((before + 500)) ]' 10 ||
  e2e_fail "the removed icon still shows ($shown)"
echo "PASS"
