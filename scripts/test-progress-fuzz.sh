#!/usr/bin/env bash
# Fuzzes the progress file reader for a bounded time under AddressSanitizer and UBSan.
# Usage: scripts/test-progress-fuzz.sh [build-dir]   (PROGRESS_FUZZ_SECONDS, default 60)
# A crash stops the run with its input saved; add that file to tests/data/progress/crashes/ so
# the test suite keeps checking it.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build}/fuzz-progress"
seconds="${PROGRESS_FUZZ_SECONDS:-60}"
if ! command -v clang++ >/dev/null; then
  echo "progress fuzz: clang++ not installed, skipped"
  exit 0
fi
cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" >/dev/null
mkdir -p "$out/corpus" "$out/crashes"
# The working corpus grows in the build folder; the committed seeds are only read.
if ! "$out/fuzz_progress" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict=fuzz/nrbf.dict \
    -artifact_prefix="$out/crashes/" -print_final_stats=1 "$out/corpus" fuzz/corpus tests/data/progress/crashes \
    > "$out/fuzz.log" 2>&1; then
  tail -n 60 "$out/fuzz.log"
  echo "progress fuzz: FAILED; inputs in $out/crashes/ belong in tests/data/progress/crashes/"
  exit 1
fi
grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$out/fuzz.log" | sed 's/^/progress fuzz: /'
