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

# Runs the game under a memory limit, so a read without bounds fails the test instead of the machine
# (under AddressSanitizer, whose address space is huge, through its own limit of resident memory).
bounded() {
  if grep -q 'PEEKFIND_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:hard_rss_limit_mb=2000" timeout 120 "$@"
  else
    (ulimit -v 2000000; exec timeout 120 "$@")
  fi
}

# 3. Whatever sits where a file should be: the game starts within bounds, names the file, plays,
#    and leaves the thing where it is (a regular file too large is kept aside as damaged).
for file in progress.dat preferences.json; do
  for kind in folder device fifo huge; do
    d="$out/$kind-$file"
    mkdir -p "$d"
    case "$kind" in
      folder) mkdir "$d/$file" ;;
      device) ln -s /dev/zero "$d/$file" ;;
      fifo)   mkfifo "$d/$file" ;;
      huge)   truncate -s 3G "$d/$file" ;;
    esac
    set +e
    bounded "$bin/peekfind" --headless --data-dir "$d" --level "$level" --autoplay-finds 1 --seconds 8 \
      >"$d/stdout" 2>"$d/stderr"
    code=$?
    set -e
    [ "$code" -eq 0 ] || { echo "$kind at $file: the game ended with $code"; tail -n 5 "$d/stderr"; exit 1; }
    tail -n 1 "$d/stdout" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["found"] >= 1, d' ||
      { echo "$kind at $file: the game did not play"; exit 1; }
    grep -q "$d/$file" "$d/stderr" || { echo "$kind at $file: no message names the file"; tail -n 5 "$d/stderr"; exit 1; }
    case "$kind" in
      folder) [ -d "$d/$file" ] ;;
      device) [ -L "$d/$file" ] && [ "$(readlink "$d/$file")" = /dev/zero ] && [ -c /dev/zero ] ;;
      fifo)   [ -p "$d/$file" ] ;;
      huge)   [ "$(stat -c %s "$d/$file.unreadable")" -eq $((3 << 30)) ] ;;
    esac || { echo "$kind at $file: it was not left as it was"; ls -la "$d"; exit 1; }
    if [ "$file" = progress.dat ] && [ "$kind" != huge ]; then
      grep -q "without saving" "$d/stderr" || { echo "$kind at $file: not told that progress is not saved"; exit 1; }
    fi
    ls "$d" | grep -q '\.tmp' && { echo "$kind at $file: a temporary file was left"; ls -la "$d"; exit 1; }
  done
done
echo "folders, devices, FIFOs and huge files: the game starts and leaves them be"

# 4. Two games on one data folder: while the first runs, the second plays without saving and says
#    so; once the first has ended, a game saves again.
d="$out/two"
mkdir -p "$d"
"$bin/peekfind" --headless --quiet --data-dir "$d" --seconds 100000 >/dev/null 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null || true' EXIT
for _ in $(seq 1 200); do
  [ -s "$d/peekfind.lock" ] && ! flock -n "$d/peekfind.lock" true && break
  sleep 0.05
done
flock -n "$d/peekfind.lock" true && { echo "the first game holds no lock on its data folder"; kill "$first"; exit 1; }
"$bin/peekfind" --headless --data-dir "$d" --level "$level" --autoplay-finds 2 --seconds 8 >"$d/stdout" 2>"$d/stderr"
tail -n 1 "$d/stdout" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["found"] >= 1, d'
grep -q "another game" "$d/stderr" || { echo "the second game did not say that another game holds the folder"; kill "$first"; exit 1; }
[ -e "$d/progress.dat" ] && { echo "the second game saved while the first held the folder"; kill "$first"; exit 1; }
kill "$first"
wait "$first" 2>/dev/null || true
"$bin/peekfind" --headless --quiet --data-dir "$d" --level "$level" --autoplay-finds 2 --seconds 8 >/dev/null 2>&1
"$bin/peekfind-progress" dump "$d/progress.dat" | grep -q "^$level|" || { echo "no save once the folder was free"; exit 1; }
echo "two games: the second plays without saving while the first holds the folder"
