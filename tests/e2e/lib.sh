# Shared steps of the end-to-end tests: a virtual X server with a window manager, a throw-away
# home copied from the demo home, the real binary, screenshots and waits. Sourced by each test;
# everything started here is stopped on exit.
set -euo pipefail

E2E_SOURCE_DIR=${E2E_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_ARTIFACTS=${E2E_ARTIFACTS:-$E2E_SOURCE_DIR/build/e2e}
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

# Starts Xvfb on a free display (with -noreset, so the root window keeps its state when clients
# leave) and openbox, and exports DISPLAY.
e2e_start_display() {
  local n=${E2E_DISPLAY_START:-90}
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -noreset -screen 0 "${E2E_SCREEN:-1440x900x24}" -nolisten tcp >/dev/null 2>&1 &
  e2e_pids+=($!)
  export DISPLAY=":$n"
  local i
  for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb did not start on $DISPLAY"
  xsetroot -solid '#2a4d69' 2>/dev/null || true
  openbox >/dev/null 2>&1 &
  e2e_pids+=($!)
  sleep 0.3
}

# A fresh copy of the demo home in E2E_HOME, with HOME and the XDG folders pointing into it.
e2e_make_home() {
  E2E_HOME=$(mktemp -d -t velmora-e2e.XXXXXX)
  cp -a "$E2E_SOURCE_DIR/examples/demo-home/." "$E2E_HOME/"
  export HOME="$E2E_HOME" XDG_DATA_HOME="$E2E_HOME/.local/share" \
    XDG_CONFIG_HOME="$E2E_HOME/.config" XDG_CACHE_HOME="$E2E_HOME/.cache" \
    XDG_RUNTIME_DIR="$E2E_HOME/.run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# Saves a screenshot of the whole screen as PNG to the given path.
e2e_screenshot() {
  import -window root "$1"
}

# The colour of one pixel of a PNG as "r,g,b" (0..255).
e2e_pixel() {
  /usr/bin/convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# Waits up to $2 seconds (default 10) until the command in $1 succeeds.
e2e_wait_for() {
  local deadline=$((SECONDS + ${2:-10}))
  until eval "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
