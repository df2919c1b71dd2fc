#!/usr/bin/env bash
# A "layout.json" of a schema newer than this program knows: the run is read-only, the
# applications are shown all the same, and the file is untouched byte for byte.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_make_home
mkdir -p "$E2E_STORE" && chmod 700 "$E2E_STORE"
cat >"$E2E_STORE/layout.json" <<'JSON'
{
  "folders": [],
  "futureField": {"written": "by a newer Velmora"},
  "pages": [],
  "revision": 7,
  "schemaVersion": 99
}
JSON
cp "$E2E_STORE/layout.json" "$E2E_ARTIFACTS/newer-layout.json"

e2e_start_velmora newer-schema
e2e_wait_shown
shot="$E2E_ARTIFACTS/newer-schema.png"
e2e_screenshot_showing "$shot" "Atlas Maps" "Cobalt Code" "Umber Clock"
grep -q 'readOnly=true' "$(e2e_day_file)" || e2e_fail "the run is not read-only"

kill -TERM "$VELMORA_PID"
wait "$VELMORA_PID" || e2e_fail "the run did not end cleanly"
cmp -s "$E2E_STORE/layout.json" "$E2E_ARTIFACTS/newer-layout.json" ||
  e2e_fail "the newer layout was changed"
leftovers=$(cd "$E2E_STORE" && ls layout.* 2>/dev/null | grep -v '^layout.json$' || true)
[ -z "$leftovers" ] || e2e_fail "the read-only run wrote $leftovers"
echo "PASS"
