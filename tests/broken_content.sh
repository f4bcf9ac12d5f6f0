#!/usr/bin/env bash
# A content folder with a broken level, a missing picture and a missing sound: the check names each,
# and the game still starts with the rest.
set -euo pipefail
build="$1"
bin="$build/bin"
out="$build/test-out/broken_content"
rm -rf "$out" && mkdir -p "$out"
cp -r "$build/content" "$out/content"
c="$out/content"
broken=$("$bin/peekfind" --content "$c" --list-levels | sed -n 2p)
good=$("$bin/peekfind" --content "$c" --list-levels | head -n 1)
echo '{"id": "'"$broken"'", "levelName": 5,' > "$c/levels/$broken.json"          # cut short
picture=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["templates"][0]["sprite"])' "$c/items.json")
rm "$c/$picture"
sound=$(python3 -c 'import json,sys; print([s for s in json.load(open(sys.argv[1]))["sounds"] if s["name"]=="Sfx_Collect"][0]["clip"])' "$c/sounds.json")
rm "$c/$sound"

set +e
"$bin/peekfind" --content "$c" --check > "$out/check" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] || { echo "--check gave exit code $code"; cat "$out/check"; exit 1; }
grep -q "$broken.json" "$out/check" || { echo "the broken level is not named"; cat "$out/check"; exit 1; }
grep -q "$(basename "$picture")" "$out/check" || { echo "the missing picture is not named"; cat "$out/check"; exit 1; }

"$bin/peekfind" --headless --content "$c" --data-dir "$out/data" --level "$good" --autoplay-levels 1 \
  --seconds 120 > "$out/stdout" 2> "$out/stderr"
tail -n 1 "$out/stdout" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["levels_completed"], d'
grep -q "$(basename "$sound")" "$out/stderr" || { echo "the missing sound is not named"; tail "$out/stderr"; exit 1; }
echo "broken content: named, and the game plays the rest"
