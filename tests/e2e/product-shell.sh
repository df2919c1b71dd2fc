#!/usr/bin/env bash
# The product shell of the real program on the demo home's first open, with trayer as the tray:
# the first-run panel, then the earlier layout's prompt; accepting it writes the backup of the
# layout first and then the restored layout, which the grid shows. The status item is in the
# tray, its menu's Sort By > Name re-sorts the grid, and its Quit Velmora ends the run in order.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
e2e_pids+=($!)
e2e_wait_for "xdotool search --class trayer >/dev/null 2>&1" 10 || e2e_fail "trayer did not start"
e2e_start_velmora product-shell
log=$(e2e_day_file)

# The panel of the program titled $1 that shows now (the launcher's window and the tray icon
# may carry the program's name too, but the one fills the screen and the other is tiny).
window_titled() {
  local window WIDTH HEIGHT
  for window in $(xdotool search --all --onlyvisible --pid "$VELMORA_PID" --name "^$1\$" 2>/dev/null); do
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    if [ "$WIDTH" -lt 800 ] && [ "$HEIGHT" -gt 64 ]; then
      echo "$window"
      return 0
    fi
  done
}
e2e_wait_for '[ -n "$(window_titled "Set Up Velmora")" ]' 20 || e2e_fail "no first-run panel"
e2e_wait_shown
e2e_screenshot "$E2E_ARTIFACTS/first-run.png"
[ -z "$(window_titled Velmora)" ] || e2e_fail "the prompt showed over the first-run panel"

# Closing the first-run panel brings the held-back prompt.
xdotool windowactivate --sync "$(window_titled "Set Up Velmora")" key --clearmodifiers alt+F4
e2e_wait_for '[ -n "$(window_titled Velmora)" ]' 10 || e2e_fail "no restore prompt"
e2e_screenshot "$E2E_ARTIFACTS/prompt.png"
grep -q 'first open prompt shown' "$log" || e2e_fail "the prompt is not logged"
before=$(cat "$E2E_STORE/layout.json")

xdotool windowactivate --sync "$(window_titled Velmora)" key Return
e2e_wait_for "grep -q 'restored pages=' '$log'" 10 || e2e_fail "the layout was not restored"
backup=$(ls "$E2E_STORE"/layout.before-restore.*.json 2>/dev/null | head -n 1)
[ -n "$backup" ] || e2e_fail "no backup of the layout"
[[ "$(basename "$backup")" =~ ^layout\.before-restore\.[0-9]{8}T[0-9]{6}Z\.json$ ]] ||
  e2e_fail "unexpected backup name $backup"
python3 - "$backup" "$E2E_STORE/layout.json" <<PY || e2e_fail "the backup is not the layout before"
import json, sys
backup, layout = (json.load(open(p)) for p in sys.argv[1:])
assert backup == json.loads('''$before'''), "backup differs from the layout before"
assert len(layout["folders"]) == 4 and layout != backup, "the restored layout is not in place"
PY
# The backup's line comes before the restored layout's.
grep -n -e 'backup written: ' -e 'restored pages=' "$log" | cut -d: -f1 | sort -c -n ||
  e2e_fail "the layout changed before its backup"
[ "$(grep -c -e 'backup written: ' -e 'restored pages=' "$log")" = 2 ] || e2e_fail "lines missing"
restored="$E2E_ARTIFACTS/restored.png"
e2e_screenshot "$restored"

# The status item: a small window of the program inside the tray. The launcher goes first (a
# second start toggles it), as it covers the tray.
toggle_by_second_start() {
  timeout 10 "$VELMORA_BIN" >/dev/null 2>&1 || e2e_fail "the second start did not hand over"
}
toggle_by_second_start
e2e_wait_hidden
tray_icon() {
  local window WIDTH HEIGHT
  for window in $(xdotool search --onlyvisible --pid "$VELMORA_PID" 2>/dev/null); do
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    if [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}
e2e_wait_for tray_icon 10 || e2e_fail "no status item in the tray"
icon=$(tray_icon)
# Sort By is the fourth item (after Show Velmora, Settings…, Gesture Status…); Name its second.
xdotool mousemove --window "$icon" 6 6 click 1
sleep 0.7
e2e_screenshot "$E2E_ARTIFACTS/status-menu.png"
xdotool key Down Down Down Down Right
sleep 0.3
xdotool key Down Return
e2e_wait_for "grep -q '\"sortMode\": \"name\"' '$E2E_STORE/preferences.json'" 10 ||
  e2e_fail "Sort By > Name did not change the sort order"

# Shown again, the grid is sorted by name: Asteroid Drift, Atlas Maps, Aurora Stocks first.
toggle_by_second_start
e2e_wait_shown
sorted="$E2E_ARTIFACTS/sorted-by-name.png"
e2e_screenshot_showing "$sorted" "Atlas Maps" "Aurora Stocks"
read -r _ atlasX atlasY <<<"$(e2e_find_icons "$sorted" "Atlas Maps" | sed 's/^Atlas Maps //')"
read -r _ auroraX auroraY <<<"$(e2e_find_icons "$sorted" "Aurora Stocks" | sed 's/^Aurora Stocks //')"
[ "$atlasY" -lt 300 ] && [ "$auroraY" -lt 300 ] && [ "$atlasX" -lt "$auroraX" ] ||
  e2e_fail "the first row is not in name order (Atlas $atlasX,$atlasY; Aurora $auroraX,$auroraY)"

# Quit Velmora, the last item, ends the run in order.
toggle_by_second_start
e2e_wait_hidden
xdotool mousemove --window "$(tray_icon)" 6 6 click 1
sleep 0.7
xdotool key Up Return
for _ in $(seq 100); do kill -0 "$VELMORA_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$VELMORA_PID" 2>/dev/null; then e2e_fail "Quit Velmora did not end the run"; fi
wait "$VELMORA_PID" || e2e_fail "the run ended with a failure status"
# The line went out before the shutdown, which then wrote out the log and removed the socket.
grep -v '\[input\]' "$log" | tail -n 1 | grep -q '\[system\] quit requested$' ||
  e2e_fail "quit requested is not the last line of the run"
[ -z "$(tail -c 1 "$log")" ] || e2e_fail "the log ends in the middle of a line"
[ ! -e "$XDG_RUNTIME_DIR/velmora-reopen.socket" ] || e2e_fail "the reopen socket was left behind"
echo "PASS"
