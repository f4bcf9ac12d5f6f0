#!/usr/bin/env bash
# Every tutorial line of the built content is spoken in every language of the table: the sound
# catalogue holds a voice under the line's key for that language (English untagged, as the
# fallback), it speaks the very text the line shows, and its clip is there.
set -euo pipefail
build="$1"
python3 - "$build/content" <<'PY'
import csv, json, os, sys

root = sys.argv[1]
with open(os.path.join(root, "localization.csv"), encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
languages = rows[0][1:]
lines = {r[0]: r[1:] for r in rows[1:] if r[0].startswith("Tutorial_")}
with open(os.path.join(root, "sounds.json"), encoding="utf-8") as f:
    sounds = json.load(f)["sounds"]
voices = {(s["name"], s["language"]): s for s in sounds if s["channel"] == "Voice"}
problems = []
for key, texts in lines.items():
    for lang, text in zip(languages, texts):
        tag = "" if lang == "English" else lang
        # A language without a recording of its own is spoken by the English one.
        v = voices.get((key, tag)) or voices.get((key, ""))
        if not v:
            problems.append(f"{key}: no {lang} voice")
        elif v["description"] != text:
            problems.append(f"{key}: the {lang} voice says {v['description']!r}, the line shows {text!r}")
        elif not os.path.isfile(os.path.join(root, v["clip"])):
            problems.append(f"{key}: the {lang} clip {v['clip']} is missing")
for p in problems[:20]:
    print(p)
if len(lines) < 6 or problems:
    print(f"FAIL: {len(lines)} tutorial lines, {len(problems)} problems")
    sys.exit(1)
print(f"{len(lines)} tutorial lines spoken in {len(languages)} languages")
PY
