#!/usr/bin/env bash
# The game opens a real window (under a virtual X display) and draws into it.
set -euo pipefail
build="$1"
if ! command -v xvfb-run >/dev/null; then echo "xvfb-run missing: skipped"; exit 0; fi
out="$build/test-out/window"
rm -rf "$out" && mkdir -p "$out"
unset SDL_VIDEODRIVER
# The desktop's GL and D-Bus libraries keep allocations until exit; they are not ours to free.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/peekfind" --window 640x360 --fixed-dt 0.0166667 \
  --seconds 1 --screenshot "$out/window.png@0.5" --data-dir "$out/data" >"$out/stdout" 2>"$out/stderr"
tail -n 1 "$out/stdout" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["frames"] >= 50, d'
python3 - "$out/window.png" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
assert b[:8] == b"\x89PNG\r\n\x1a\n"
w, h = struct.unpack(">II", b[16:24])
assert (w, h) == (640, 360), (w, h)
PY

# The window opens where and as large as the last run left it; damaged or unreachable values give
# the usual size with a message; --window wins over what was saved.
prefs="$out/data/preferences.json"
size_of() {
  python3 - "$1" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
print("%dx%d" % struct.unpack(">II", b[16:24]))
PY
}
run() {  # run NAME ARGS...: a short windowed run writing $out/NAME.png
  local name="$1"; shift
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/peekfind" "$@" --fixed-dt 0.0166667 --seconds 0.3 \
    --screenshot "$out/$name.png@0.2" --data-dir "$out/data" >"$out/$name.stdout" 2>"$out/$name.stderr"
}
python3 - "$prefs" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))["int"]
assert (p.get("WindowWidth"), p.get("WindowHeight"), p.get("WindowFullscreen")) == (640, 360, 0), p
PY
run remembered
[ "$(size_of "$out/remembered.png")" = 640x360 ] || { echo "the saved size was not used: $(size_of "$out/remembered.png")"; exit 1; }
for bad in '{"version": 1, "int": {"WindowWidth": -5, "WindowHeight": 360}}' \
           '{"version": 1, "int": {"WindowX": 90000, "WindowY": 90000, "WindowWidth": 700, "WindowHeight": 400}}' \
           '{"version": 1, "int": {"WindowHeight": 400}, "string": {"WindowWidth": "wide"}}'; do
  echo "$bad" >"$prefs"
  run damaged
  grep -q "preferences.json: the window's saved" "$out/damaged.stderr" || { echo "no message for $bad"; cat "$out/damaged.stderr"; exit 1; }
  case "$(size_of "$out/damaged.png")" in
    1280x720|700x400) ;;
    *) echo "damaged $bad opened at $(size_of "$out/damaged.png")"; exit 1 ;;
  esac
done
echo '{"version": 1, "int": {"WindowX": 10, "WindowY": 10, "WindowWidth": 700, "WindowHeight": 400, "WindowFullscreen": 1}}' >"$prefs"
# (How large a full-screen window is drawn is the window manager's affair; a bare virtual display
# has none, so only what is kept is checked.)
run fullscreen
python3 - "$prefs" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))["int"]
# Full screen again next time, and the windowed place kept for the way back.
assert (p["WindowFullscreen"], p["WindowWidth"], p["WindowHeight"]) == (1, 700, 400), p
PY
run commandline --window 480x270
[ "$(size_of "$out/commandline.png")" = 480x270 ] || { echo "--window did not win"; exit 1; }
echo "window ok"
