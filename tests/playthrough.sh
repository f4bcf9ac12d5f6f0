#!/usr/bin/env bash
# Every level of the content plays to its end by autoplay, from a fresh data folder each, and the
# progress file then records it as completed with every objective found.
set -euo pipefail
build="$1"
bin="$build/bin"
out="$build/test-out/playthrough"
rm -rf "$out" && mkdir -p "$out"
"$bin/peekfind" --list-levels > "$out/levels"
count=$(wc -l < "$out/levels")
[ "$count" -ge 76 ] || { echo "only $count levels"; exit 1; }
play() {
  id="$1"; bin="$2"; out="$3"
  dir="$out/$id"
  mkdir -p "$dir"
  if ! "$bin/peekfind" --headless --quiet --data-dir "$dir/data" --level "$id" --autoplay-levels 1 \
      --seconds 300 >"$dir/stdout" 2>"$dir/stderr"; then
    echo "FAIL $id: exit code"; return 1
  fi
  tail -n 1 "$dir/stdout" | python3 -c '
import json, sys
d = json.load(sys.stdin)
want = sys.argv[1]
if want not in d["levels_completed"]:
    print("FAIL", want, "not completed:", d); sys.exit(1)' "$id" || return 1
  line=$("$bin/peekfind-progress" dump "$dir/data/progress.dat" | grep "^$id|" || true)
  case "$line" in
    "$id|1|"*) ;;
    *) echo "FAIL $id: progress says '$line'"; return 1 ;;
  esac
  echo "ok $id"
}
export -f play
jobs=$(nproc)
if ! xargs -P "$jobs" -I{} bash -c 'play "$@"' _ {} "$bin" "$out" < "$out/levels" > "$out/results"; then
  grep FAIL "$out/results" || true
  exit 1
fi
echo "$(grep -c '^ok' "$out/results") levels played through"
