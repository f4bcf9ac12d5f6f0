#!/usr/bin/env bash
# Installing into a prefix gives a game that runs from any folder, a valid desktop entry and icons.
set -euo pipefail
build="$1"
prefix="$build/test-out/install/prefix"
rm -rf "$build/test-out/install" && mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" > "$build/test-out/install/log"
test -x "$prefix/bin/peekfind"
test -f "$prefix/share/peekfind/content/content.json"
test -f "$prefix/share/icons/hicolor/256x256/apps/peekfind.png"
desktop="$prefix/share/applications/peekfind.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
cd /   # any folder
"$prefix/bin/peekfind" --headless --quiet --data-dir "$build/test-out/install/data" --seconds 1 \
  --screenshot "$build/test-out/install/shot.png@0.5" | tail -n 1 | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["frames"] > 30, d'
test -s "$build/test-out/install/shot.png"
echo "install ok"
