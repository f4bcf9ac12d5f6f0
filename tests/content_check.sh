#!/usr/bin/env bash
# Checks the built content: the game's own check (every file read and decoded as the game reads
# it, the level rules, the placements), then what the content build promises beyond it (every
# dialogue, word, voice and count), and runs the content build's unit tests and the tables of
# broken content that each check must name.
set -euo pipefail
build="$(cd "${1:?usage: content_check.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
content="$build/content"
if [ ! -f "$content/content.json" ]; then
  echo "content_check: $content/content.json is missing; build the 'content' target first" >&2
  exit 1
fi
"$build/bin/peekfind" --content "$content" --check
python3 "$root/tools/content/check_content.py" "$content"
cache="$(sed -n 's/^PEEKFIND_CONTENT_CACHE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)"
PEEKFIND_CONTENT="$content" PEEKFIND_BIN="$build/bin/peekfind" PEEKFIND_CONTENT_CACHE="$cache" \
  python3 -m unittest discover -s "$root/tests/content" -p 'test_*.py'
