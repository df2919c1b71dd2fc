# Shared steps of the end-to-end tests: a virtual X server with a window manager, a throw-away
# home copied from the demo home, the real binary, screenshots and waits. Sourced by each test;
# everything started here is stopped on exit.
set -euo pipefail

E2E_SOURCE_DIR=${E2E_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_ARTIFACTS=${E2E_ARTIFACTS:-$E2E_SOURCE_DIR/build/e2e}
VELMORA_BIN=${VELMORA_BIN:-$E2E_SOURCE_DIR/build/debug/bin/velmora}
mkdir -p "$E2E_ARTIFACTS"
e2e_pids=()

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${e2e_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "${E2E_HOME:-}" ] && [ -z "${E2E_KEEP_HOME:-}" ] && rm -rf "$E2E_HOME"
  return 0
}
trap e2e_cleanup EXIT

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a display it chooses itself (so that tests running side by side never pick the
# same one), with -noreset so the root window keeps its state when clients leave, and openbox,
# and exports DISPLAY.
e2e_start_display() {
  local fifo number
  fifo=$(mktemp -u -t velmora-xvfb.XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 "${E2E_SCREEN:-1440x900x24}" -nolisten tcp \
    3>"$fifo" >/dev/null 2>&1 &
  e2e_pids+=($!)
  read -r -t 10 number <"$fifo" || true
  rm -f "$fifo"
  [ -n "$number" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$number"
  local i
  for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb did not answer on $DISPLAY"
  xsetroot -solid "$E2E_DESKTOP_COLOUR" 2>/dev/null || true
  openbox >/dev/null 2>&1 &
  e2e_pids+=($!)
  e2e_wait_for "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window" 5 ||
    e2e_fail "openbox did not start on $DISPLAY"
}
# The desktop's plain colour, and the same as "r,g,b".
E2E_DESKTOP_COLOUR='#2a4d69'
E2E_DESKTOP_RGB='42,77,105'

# A fresh copy of the demo home in E2E_HOME, with HOME and the XDG folders pointing into it.
e2e_make_home() {
  E2E_HOME=$(mktemp -d -t velmora-e2e.XXXXXX)
  cp -a "$E2E_SOURCE_DIR/examples/demo-home/." "$E2E_HOME/"
  export HOME="$E2E_HOME" XDG_DATA_HOME="$E2E_HOME/.local/share" \
    XDG_CONFIG_HOME="$E2E_HOME/.config" XDG_CACHE_HOME="$E2E_HOME/.cache" \
    XDG_RUNTIME_DIR="$E2E_HOME/.run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  E2E_STORE="$XDG_DATA_HOME/com.quillhaven.velmora"
}

# Preferences of a user past the first run: the first-run panel and the earlier layout's prompt
# were shown, the login item registered. The sort order is $1 (default custom).
e2e_first_run_done() {
  mkdir -p "$E2E_STORE"
  cat >"$E2E_STORE/preferences.json" <<JSON
{
  "schemaVersion": 2,
  "entries": {"pinch": true, "launchpadKey": true, "hotkey": true, "hotCorner": false},
  "showMenuBarIcon": true,
  "sortMode": "${1:-custom}",
  "gridColumns": 7,
  "gridRows": 5,
  "hideNames": false,
  "legacyRestorePromptShown": true,
  "loginItemRegistered": true,
  "onboardingShown": true,
  "preferredInput": "automatic"
}
JSON
}

# The diagnostics log of today (UTC, the run's time zone here).
e2e_day_file() { echo "$E2E_STORE/Logs/app-$(date -u +%Y-%m-%d).log"; }

# Starts the program in the background on the X display; its standard output and error go to
# $E2E_ARTIFACTS/<name>.out and .err. Sets VELMORA_PID.
e2e_start_velmora() {
  local name=${1:-velmora}
  TZ=UTC QT_QPA_PLATFORM=xcb "$VELMORA_BIN" >"$E2E_ARTIFACTS/$name.out" \
    2>"$E2E_ARTIFACTS/$name.err" &
  VELMORA_PID=$!
  e2e_pids+=($VELMORA_PID)
}

# Whether the program shows its launcher now: a visible window of its own of at least 800 by
# 600 pixels (its panels, menus and tray icon are smaller).
e2e_launcher_shown() {
  local window WIDTH HEIGHT
  for window in $(xdotool search --onlyvisible --pid "$VELMORA_PID" 2>/dev/null); do
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    [ "$WIDTH" -ge 800 ] && [ "$HEIGHT" -ge 600 ] && return 0
  done
  return 1
}

# The program's open menu (a visible window of its own, narrower than the launcher, taller than
# the tray icon and untitled for xdotool's name search), printed; fails when none is open.
e2e_menu_window() {
  local window WIDTH HEIGHT
  for window in $(xdotool search --onlyvisible --pid "$VELMORA_PID" 2>/dev/null); do
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    if [ "$WIDTH" -lt 800 ] && [ "$HEIGHT" -gt 100 ]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# Waits until the launcher has been shown and drawn with its icons, or fails.
e2e_wait_shown() {
  e2e_wait_for e2e_launcher_shown 20 || e2e_fail "the launcher was not shown"
  sleep 1 # the show settles
}

# Waits until the launcher is hidden, or fails.
e2e_wait_hidden() {
  e2e_wait_for '! e2e_launcher_shown' 10 || e2e_fail "the launcher did not hide"
  sleep 0.3
}

# Saves a screenshot of the whole screen as PNG to the given path.
e2e_screenshot() {
  import -window root "$1"
}

# The colour of one pixel of a PNG as "r,g,b" (0..255).
e2e_pixel() {
  /usr/bin/convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# "NAME COUNT X Y" for each demo application NAME: the pixels of the screenshot $1 in its icon's
# colours and their centre (tests/e2e/find-icon.py).
e2e_find_icons() {
  python3 "$E2E_SOURCE_DIR/tests/e2e/find-icon.py" "$@"
}

# The number of pixels in the screenshot $1 that have the colours of demo application $2's icon.
e2e_icon_pixels() {
  local found count
  found=$(e2e_find_icons "$1" "$2")
  read -r count _ <<<"${found#"$2" }"
  echo "$count"
}

# Whether the screenshot $1 shows an icon of each demo application named after it.
e2e_shows_icons() {
  local shot=$1 name
  shift
  for name in "$@"; do
    [ "$(e2e_icon_pixels "$shot" "$name")" -ge 2000 ] || return 1
  done
}

# Saves screenshots to $1 until one shows each demo application named after it (10 s at most),
# or fails.
e2e_screenshot_showing() {
  local shot=$1 deadline=$((SECONDS + 10))
  shift
  until e2e_screenshot "$shot" && e2e_shows_icons "$shot" "$@"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "$shot does not show the icons of $*"
    sleep 0.2
  done
}

# Waits up to $2 seconds (default 10) until the command in $1 succeeds.
e2e_wait_for() {
  local deadline=$((SECONDS + ${2:-10}))
  until eval "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
