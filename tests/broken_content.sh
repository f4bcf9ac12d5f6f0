#!/usr/bin/env bash
# A content folder with a broken level, a missing picture and a missing sound: the check names each,
# and the game still starts with the rest. The level then played has a background that is not a
# picture and a placement of a template that does not exist: it is still played to its end, on a
# plain background, with the other objects.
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

background=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["bgSprite"])' "$c/levels/$good.json")
echo "not a picture" > "$c/$background"
python3 - "$c/levels/$good.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
level["levels"].append(dict(level["levels"][0], objectTemplate="NoSuchThing"))
json.dump(level, open(sys.argv[1], "w"))
PY

set +e
"$bin/peekfind" --content "$c" --check > "$out/check" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] || { echo "--check gave exit code $code"; cat "$out/check"; exit 1; }
grep -q "$broken.json" "$out/check" || { echo "the broken level is not named"; cat "$out/check"; exit 1; }
grep -q "$(basename "$picture")" "$out/check" || { echo "the missing picture is not named"; cat "$out/check"; exit 1; }
grep -q "$background does not decode" "$out/check" || { echo "the broken background is not named"; cat "$out/check"; exit 1; }
grep -q "names no item template 'NoSuchThing'" "$out/check" || { echo "the unknown template is not named"; cat "$out/check"; exit 1; }

"$bin/peekfind" --headless --content "$c" --data-dir "$out/data" --level "$good" --autoplay-levels 1 \
  --seconds 120 > "$out/stdout" 2> "$out/stderr"
tail -n 1 "$out/stdout" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["levels_completed"], d'
grep -q "$(basename "$sound")" "$out/stderr" || { echo "the missing sound is not named"; tail "$out/stderr"; exit 1; }
grep -q "$background cannot be shown; a plain background of 3200x1800 pixels stands in" "$out/stderr" ||
  { echo "the plain background is not named"; tail "$out/stderr"; exit 1; }
grep -q "is left out: it names no item template 'NoSuchThing'" "$out/stderr" ||
  { echo "the left-out placement is not named"; tail "$out/stderr"; exit 1; }
echo "broken content: named, and the game plays the rest"
