#!/usr/bin/env bash
# A bundle copied into the Applications folder while the launcher runs appears after the
# refresh, without a restart; removed again, it disappears.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
e2e_start_velmora catalog-change
e2e_wait_shown

# New applications go to the last page; Control with an arrow turns the page.
xdotool key ctrl+Right
sleep 1
e2e_screenshot "$E2E_ARTIFACTS/last-page.png"
# The copy has Beacon Mail's icon; count that icon's pixels on the last page.
beacon() { local found; found=$(e2e_find_icons "$1" "Beacon Mail"); read -r n _ <<<"${found#Beacon Mail }"; echo "$n"; }
before=$(beacon "$E2E_ARTIFACTS/last-page.png")

copy="$HOME/Applications/Nova Beacon.app"
cp -a "$HOME/Applications/Beacon Mail.app" "$copy.partial"
sed -i 's/Beacon Mail/Nova Beacon/; s/beaconmail/novabeacon/' "$copy.partial/Contents/Info.plist"
mv "$copy.partial" "$copy"
day=$(e2e_day_file)
e2e_wait_for "grep -q 'catalogApps=46' '$day'" 15 || e2e_fail "the new bundle was not taken in"
sleep 1
python3 "$E2E_SOURCE_DIR/tests/e2e/app-ids.py" placed "$E2E_STORE/layout.json" |
  grep -qx 'bundle:dev.velmora.demo.novabeacon' || e2e_fail "the new application was not placed"
e2e_screenshot "$E2E_ARTIFACTS/last-page-added.png"
added=$(beacon "$E2E_ARTIFACTS/last-page-added.png")
[ "$added" -ge $((before + 2000)) ] || e2e_fail "the new icon does not show ($before → $added)"

rm -rf "$copy"
e2e_wait_for "[ \$(grep -c 'catalogApps=45' '$day') -ge 2 ]" 15 ||
  e2e_fail "the removal was not taken in"
sleep 1
e2e_screenshot "$E2E_ARTIFACTS/last-page-removed.png"
removed=$(beacon "$E2E_ARTIFACTS/last-page-removed.png")
[ "$removed" -le $((before + 500)) ] || e2e_fail "the removed icon still shows ($removed)"
echo "PASS"
