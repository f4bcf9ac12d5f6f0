#!/usr/bin/env bash
# What the game survives: being killed during saves, and damaged progress or preference files.
set -euo pipefail
build="$1"
bin="$build/bin"
out="$build/test-out/faults"
rm -rf "$out" && mkdir -p "$out"
level=$("$bin/peekfind" --list-levels | head -n 1)

# 1. Killed at random moments during a long autoplay, 50 times: the progress file always reads, and
#    nothing once saved goes back: a completed level stays completed, and an unfinished level's
#    finds only grow (at most the last finds before the kill are lost). A completed level played
#    again starts its list of finds afresh, so its list may shrink.
data="$out/killed"
mkdir -p "$data"
: > "$out/prev"
for i in $(seq 1 50); do
  "$bin/peekfind" --headless --quiet --data-dir "$data" --level "$level" --autoplay --fixed-dt 0.05 \
    --seconds 100000 >/dev/null 2>&1 &
  pid=$!
  sleep "0.$(( (RANDOM % 9) + 1 ))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -f "$data/progress.dat" ]; then
    if ! "$bin/peekfind-progress" dump "$data/progress.dat" > "$out/dump" 2>"$out/dump.err"; then
      echo "run $i left an unreadable progress file:"; cat "$out/dump.err"; exit 1
    fi
    python3 - "$out/prev" "$out/dump" "$i" <<'PY'
import sys
def read(path):
    levels = {}
    for line in open(path):
        ident, done, _, finds = line.rstrip("\n").split("|")
        levels[ident] = (done == "1", [f for f in finds.split(",") if f])
    return levels
before, after, run = read(sys.argv[1]), read(sys.argv[2]), sys.argv[3]
for ident, (done, finds) in before.items():
    now = after.get(ident)
    if now is None:
        sys.exit(f"run {run} lost the record of {ident}")
    if done and not now[0]:
        sys.exit(f"run {run}: {ident} is no longer completed")
    if not done and not now[0] and now[1][:len(finds)] != finds:
        sys.exit(f"run {run} lost finds of {ident}: {finds} -> {now[1]}")
PY
    cp "$out/dump" "$out/prev"
  fi
  ls "$data" | grep -q unreadable && { echo "run $i: a progress file was found unreadable"; exit 1; }
done
echo "50 kills: progress always readable"

# 2. Damaged files: the game starts, says so, and keeps the bad file aside.
for kind in truncated empty garbage; do
  d="$out/$kind"
  mkdir -p "$d"
  "$bin/peekfind" --headless --quiet --data-dir "$d" --level "$level" --autoplay-finds 1 --seconds 8 >/dev/null 2>&1
  case "$kind" in
    truncated) head -c 40 "$d/progress.dat" > "$d/p" && mv "$d/p" "$d/progress.dat"
               head -c 10 "$d/preferences.json" > "$d/q" 2>/dev/null && mv "$d/q" "$d/preferences.json" ;;
    empty)     : > "$d/progress.dat"; : > "$d/preferences.json" ;;
    garbage)   head -c 500 /dev/urandom > "$d/progress.dat"; head -c 200 /dev/urandom > "$d/preferences.json" ;;
  esac
  "$bin/peekfind" --headless --data-dir "$d" --level "$level" --autoplay-finds 1 --seconds 8 >"$d/stdout" 2>"$d/stderr"
  tail -n 1 "$d/stdout" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["found"] >= 1, d'
  grep -q "LoadGameDataFromDisk" "$d/stderr" || { echo "$kind: no line about the progress file"; exit 1; }
  ls "$d" | grep -q "progress.dat.unreadable" || { echo "$kind: the unreadable progress file was not kept"; ls "$d"; exit 1; }
  ls "$d" | grep -q "preferences.json.unreadable" || { echo "$kind: the unreadable preferences were not kept"; ls "$d"; exit 1; }
  "$bin/peekfind-progress" dump "$d/progress.dat" >/dev/null
done
echo "damaged files: the game starts and keeps them aside"
