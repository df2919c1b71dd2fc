#!/usr/bin/env bash
# The diagnostic log's export on the real program: the settings panel (opened from the launcher's
# background menu) has Export Diagnostic Log…, which writes a zip archive into the user's
# Downloads folder; unpacked, it holds this run's day file with the run's launch line.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
e2e_first_run_done
mkdir -p "$HOME/Downloads"
# No desktop handlers: the archive's reveal opens no file manager that would outlive the test.
export XDG_DATA_DIRS="$E2E_HOME/.no-handlers"
e2e_start_velmora export-diagnostics
e2e_wait_shown
day=$(e2e_day_file)
e2e_wait_for "grep -q '\[system\] launch ' '$day'" 10 || e2e_fail "no launch line in $day"

# The program's panel titled $1 that shows now.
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
  return 1
}
# Settings… is the background menu's first item; the menu opens at the pointer.
xdotool mousemove 100 60 click 3
e2e_wait_for 'e2e_menu_window >/dev/null' 5 || e2e_fail "no background menu"
sleep 0.3
xdotool mousemove 150 71 click 1
e2e_wait_for 'window_titled "Velmora Settings" >/dev/null' 10 || e2e_fail "no settings panel"
panel=$(window_titled "Velmora Settings")
sleep 0.5

# The panel scrolls; at its end, the export button is the bottom row's left one.
X=0 Y=0 WIDTH=0 HEIGHT=0
eval "$(xdotool getwindowgeometry --shell "$panel" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat 30 --delay 20 5
sleep 0.5
e2e_screenshot "$E2E_ARTIFACTS/settings-end.png"
xdotool mousemove $((X + 107)) $((Y + HEIGHT - 64)) click 1

archive_path() { ls "$HOME"/Downloads/*.zip 2>/dev/null | head -n 1; }
e2e_wait_for '[ -n "$(archive_path)" ]' 10 || e2e_fail "no archive in Downloads"
archive=$(archive_path)
e2e_screenshot "$E2E_ARTIFACTS/exported.png"
cp "$archive" "$E2E_ARTIFACTS/"

# This run's launch line, as the day file on disk has it, is in the archive's copy of that file.
launch=$(grep -F '[system] launch ' "$day" | tail -n 1)
python3 - "$archive" "$(basename "$day")" "$launch" <<'PY' ||
import sys, zipfile
archive, day, launch = sys.argv[1:]
with zipfile.ZipFile(archive) as unpacked:
    assert unpacked.testzip() is None, "a damaged member"
    names = unpacked.namelist()
    members = [name for name in names if name.rsplit("/", 1)[-1] == day]
    assert len(members) == 1, "no single %s among %s" % (day, names)
    lines = unpacked.read(members[0]).decode("utf-8").splitlines()
assert launch in lines, "no line %r in %s" % (launch, members[0])
PY
  e2e_fail "the archive does not hold this run's day file with its launch line"
echo "PASS"
