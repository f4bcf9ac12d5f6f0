#!/usr/bin/env bash
# The game starts headless, writes its screenshot, prints its summary last, and rejects bad values.
set -euo pipefail
build="$1"
bin="$build/bin/peekfind"
out="$build/test-out/smoke"
rm -rf "$out" && mkdir -p "$out"
cd "$out"   # the game must find its content from any folder
"$bin" --headless --data-dir "$out/data" --seconds 2 --screenshot "$out/shot.png@1" >"$out/stdout" 2>"$out/stderr"
last=$(tail -n 1 "$out/stdout")
echo "$last" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["frames"]>=100, d; assert "scene" in d and "frame_ms_p99" in d; print("summary ok:", d["scene"], d["frames"])'
python3 -c 'import sys; b=open(sys.argv[1],"rb").read(8); assert b==b"\x89PNG\r\n\x1a\n", b' "$out/shot.png"
if grep -qi 'error' "$out/stderr"; then echo "errors logged:"; cat "$out/stderr"; exit 1; fi
set +e
"$bin" --headless --window nonsense >/dev/null 2>"$out/bad"
code=$?
set -e
[ "$code" -eq 2 ] || { echo "bad --window gave exit code $code"; exit 1; }
grep -q -- '--window' "$out/bad"
echo "smoke ok"
