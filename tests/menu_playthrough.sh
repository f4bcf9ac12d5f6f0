#!/usr/bin/env bash
# The whole game played from the menus, as a child goes through it, from a fresh data folder: the
# first run is the first-run flow (Play leads straight into the tutorial level), the second the
# menu tutorial into the first level, and each later run plays on from the menus (the first open
# level not yet completed) until every level of the content is completed. After each run the
# progress file must hold exactly the levels played so far, each completed with every objective
# found (none lost, none extra), and the tutorials' flags must be set once they are done.
# One level per run; under the sanitizers, where each start costs seconds, several per run
# (PEEKFIND_LEVELS_PER_RUN overrides). Any sanitizer report, a leak included, fails the run.
set -euo pipefail
build="$1"
bin="$build/bin"
out="$build/test-out/menu_playthrough"
rm -rf "$out" && mkdir -p "$out"
data="$out/data"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"

per_run=1
if grep -q '^PEEKFIND_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then per_run=5; fi
per_run="${PEEKFIND_LEVELS_PER_RUN:-$per_run}"

"$bin/peekfind" --list-levels > "$out/levels"
tutorial=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["tutorialLevel"])' "$build/content/content.json")
grep -qx "$tutorial" "$out/levels" || { echo "FAIL: the tutorial level $tutorial is not among the levels"; exit 1; }
# Menu order is the content's order: character by character, stage by stage, mode by mode.
mapfile -t order < <(grep -vx "$tutorial" "$out/levels")
[ "${#order[@]}" -ge 75 ] || { echo "FAIL: only ${#order[@]} levels besides the tutorial"; exit 1; }

played=()
runs=0
start=$SECONDS

# The int preference $1 in the data folder ("" when it is not set).
pref() {
  python3 -c 'import json, sys
try: print(json.load(open(sys.argv[1]))["int"].get(sys.argv[2], ""))
except FileNotFoundError: print("")' "$data/preferences.json" "$1"
}

# Checks one run: its summary (stdin) lists exactly the levels wanted; the progress dump holds every
# level played so far, completed with all its objectives found, and no other record.
cat > "$out/check.py" <<'EOF'
import json, sys
run, progress, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
want, played = sys.argv[4:4 + n], sys.argv[4 + n:]
completed = json.load(sys.stdin)["levels_completed"]
if completed != want:
    sys.exit(f"FAIL run {run}: completed {completed}, expected {want}")
records = {}
for line in open(progress):
    fields = line.rstrip("\n").split("|")
    records[fields[0]] = fields
problems = []
for id in played:
    r = records.get(id)
    if r is None:
        problems.append(id + " has no record")
    elif r[1] != "1":
        problems.append(id + " is not completed: " + "|".join(r))
    elif len([i for i in r[3].split(",") if i]) != int(r[2]):
        problems.append(id + " lacks finds: " + "|".join(r))
problems += [id + " has a record but was not played" for id in records if id not in played]
if problems:
    sys.exit(f"FAIL run {run} ({' '.join(want)}):\n  " + "\n  ".join(problems))
EOF

# One run from the menus that must complete exactly the levels given, in that order.
play() {
  local want=("$@")
  runs=$((runs + 1))
  local log="$out/run$runs"
  if ! "$bin/peekfind" --headless --quiet --data-dir "$data" --autoplay --autoplay-levels "${#want[@]}" \
      --seconds $((150 * ${#want[@]})) >"$log.stdout" 2>"$log.stderr"; then
    echo "FAIL run $runs (${want[*]}): exit code"; tail -n 40 "$log.stderr"; exit 1
  fi
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log.stderr"; then
    echo "FAIL run $runs (${want[*]}): sanitizer report"; grep -E -A20 'ERROR: |runtime error:' "$log.stderr" | head -n 60
    exit 1
  fi
  played+=("${want[@]}")
  "$bin/peekfind-progress" dump "$data/progress.dat" > "$log.progress"
  if ! tail -n 1 "$log.stdout" | python3 "$out/check.py" "$runs" "$log.progress" "${#want[@]}" "${want[@]}" \
      "${played[@]}"; then
    tail -n 20 "$log.stderr"; exit 1
  fi
}

# The first run: the tutorial level, whose tutorial is then done; the menu tutorial is still to come.
play "$tutorial"
[ "$(pref GameplayTutorialComplete)" = 1 ] || { echo "FAIL: GameplayTutorialComplete is '$(pref GameplayTutorialComplete)' after the tutorial level"; exit 1; }
[ "$(pref MainSceneTutorialComplete)" != 1 ] || { echo "FAIL: the menu tutorial is done before it ran"; exit 1; }

next=0
while [ "$next" -lt "${#order[@]}" ]; do
  play "${order[@]:next:per_run}"
  next=$((next + per_run))
  if [ "$runs" = 2 ]; then
    [ "$(pref MainSceneTutorialComplete)" = 1 ] || { echo "FAIL: MainSceneTutorialComplete is '$(pref MainSceneTutorialComplete)' after the second run"; exit 1; }
    [ "$(pref GameplayTutorialComplete)" = 1 ] || { echo "FAIL: GameplayTutorialComplete was lost"; exit 1; }
  fi
done
[ "${#played[@]}" = "$(wc -l < "$out/levels")" ] || { echo "FAIL: played ${#played[@]} levels"; exit 1; }
echo "${#played[@]} levels played from the menus in $runs runs ($per_run a run) in $((SECONDS - start)) s"
