#!/usr/bin/env bash
# With the objective bar on the right (Arabic, Hebrew, and English for a left hand) autoplay still
# reaches every object of a level of each character and mode: the camera pans past the picture's
# edge behind the bar, and nothing of the interface stays in the way of a find.
set -euo pipefail
build="$1"
bin="$build/bin"
out="$build/test-out/mirrored_playthrough"
rm -rf "$out" && mkdir -p "$out"
"$bin/peekfind" --list-levels > "$out/all"
# One level of each character, each in another mode, so that every mode's bar is played.
python3 - "$out/all" > "$out/levels" <<'PY'
import sys
levels = [l.strip() for l in open(sys.argv[1]) if l.strip()]
modes = ["Classic", "Silhouette", "Words", "Flashlight", "Counting"]
seen = {}
for lid in levels:
    character, mode = lid.split("_")[0], lid.split("_")[-1]
    if character not in seen and mode == modes[len(seen) % len(modes)]:
        seen[character] = lid
print("\n".join(seen.values()))
PY
[ "$(wc -l < "$out/levels")" -ge 5 ] || { echo "too few levels: $(cat "$out/levels")"; exit 1; }
play() {
  layout="$1"; id="$2"; bin="$3"; out="$4"
  dir="$out/$layout/$id"
  mkdir -p "$dir/data"
  lang=${layout%%-*}
  handed=0; [ "$layout" = "en-lefthanded" ] && handed=1
  printf '{"float":{},"int":{"leftHanded":%d},"string":{},"version":1}\n' "$handed" > "$dir/data/preferences.json"
  if ! "$bin/peekfind" --headless --quiet --data-dir "$dir/data" --lang "$lang" --level "$id" --autoplay-levels 1 \
      --seconds 300 >"$dir/stdout" 2>"$dir/stderr"; then
    echo "FAIL $layout $id: exit code"; return 1
  fi
  tail -n 1 "$dir/stdout" | python3 -c '
import json, sys
d = json.load(sys.stdin)
if sys.argv[1] not in d["levels_completed"]:
    print("FAIL", sys.argv[2], sys.argv[1], "not completed:", d); sys.exit(1)' "$id" "$layout" || return 1
  echo "ok $layout $id"
}
export -f play
for layout in ar he en-lefthanded; do
  while read -r id; do echo "$layout $id"; done < "$out/levels"
done > "$out/runs"
if ! xargs -P 3 -L 1 bash -c 'play "$0" "$1" "$2" "$3"' < <(sed "s|\$| $bin $out|" "$out/runs") > "$out/results"; then
  grep FAIL "$out/results" || true
  exit 1
fi
echo "$(grep -c '^ok' "$out/results") levels played through with the bar on the right"
