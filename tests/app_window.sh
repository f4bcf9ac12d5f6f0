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
echo "window ok"
