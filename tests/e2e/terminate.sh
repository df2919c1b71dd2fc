#!/usr/bin/env bash
# SIGTERM ends the run in order within two seconds: the log holds every line written before
# the signal, the reopen socket is gone, and a second start finds the layout as it was left.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
e2e_start_velmora terminate
e2e_wait_shown
xdotool key Escape
e2e_wait_hidden
cp "$E2E_STORE/layout.json" "$E2E_ARTIFACTS/layout-before-term.json"

started=$(date +%s%N)
kill -TERM "$VELMORA_PID"
e2e_wait_for "! kill -0 $VELMORA_PID 2>/dev/null" 2 || e2e_fail "the run did not end within 2 s"
status=0
wait "$VELMORA_PID" || status=$?
echo "ended after $((($(date +%s%N) - started) / 1000000)) ms with status $status"
[ "$status" -eq 0 ] || e2e_fail "the run ended with status $status (see terminate.err)"

day=$(e2e_day_file)
# The hide and the resignation that follows it are the last lines before the signal; only the
# input's own lines of the shutdown come after them.
grep -q '\[system\] dismiss reason=escape$' "$day" || e2e_fail "the Escape is not logged"
grep -v '\[input\]' "$day" | tail -n 1 | grep -q '\[system\] dismiss reason=' ||
  e2e_fail "the last line logged before the signal is not the last of the file"
[ -z "$(tail -c 1 "$day")" ] || e2e_fail "the log ends in the middle of a line"
[ ! -e "$XDG_RUNTIME_DIR/velmora-reopen.socket" ] || e2e_fail "the reopen socket was left behind"
# With gesture input running, its last line notes the signal that ended the run.
if grep -q '\[input\] providerStart' "$day"; then
  grep '\[input\]' "$day" | tail -n 1 | grep -q 'providerStop .*note=signal TERM; ' ||
    e2e_fail "the input's last line does not note the signal"
fi

e2e_start_velmora terminate-second
e2e_wait_shown
cmp -s "$E2E_STORE/layout.json" "$E2E_ARTIFACTS/layout-before-term.json" ||
  e2e_fail "the second start did not find the layout as it was left"
e2e_screenshot_showing "$E2E_ARTIFACTS/second-start.png" "Atlas Maps" "Umber Clock"
echo "PASS"
