#!/usr/bin/env bash
# Checks the built content (every level, dialogue, word, voice and file) and runs the content
# build's own unit tests.
set -euo pipefail
build="$(cd "${1:?usage: content_check.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
content="$build/content"
if [ ! -f "$content/content.json" ]; then
  echo "content_check: $content/content.json is missing; build the 'content' target first" >&2
  exit 1
fi
python3 "$root/tools/content/check_content.py" "$content"
PEEKFIND_CONTENT="$content" python3 -m unittest discover -s "$root/tests/content" -p 'test_*.py'
