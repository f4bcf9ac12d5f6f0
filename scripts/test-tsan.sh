#!/usr/bin/env bash
# Runs the tests of the save worker thread (the background writer, the progress saves and the
# rest of their test programs) under ThreadSanitizer, in their own build folder; and the tweens'
# tests, since the tween pool's count of allocations cannot be taken under AddressSanitizer.
# Usage: scripts/test-tsan.sh [main-build-dir]   (the folder is build-tsan, or $TSAN_BUILD)
# Only those test programs are built, so the content is not made; TSAN_JOBS limits the build.
# From a clean folder it takes about 10 minutes on two cores, almost all of it the build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${TSAN_BUILD:-build-tsan}"
jobs="${TSAN_JOBS:-$(nproc)}"
targets=(test_core test_progress test_tween)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cfg=(-DPEEKFIND_TSAN=ON -DPEEKFIND_SANITIZE=OFF -DPEEKFIND_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${cfg[@]}" >/dev/null
else
  cmake -S . -B "$dir" "${gen[@]}" "${cfg[@]}" >/dev/null
fi
# The progress tests also run the progress tool.
cmake --build "$dir" -j "$jobs" --target "${targets[@]}" peekfind-progress
# Every test of those programs, by their suites (the other programs are not built here).
suites=$(for t in "${targets[@]}"; do "$dir/bin/$t" --gtest_list_tests | sed -n 's/^\([A-Za-z0-9_]*\)\.$/\1/p'; done |
  sort -u | paste -sd '|')
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A race fails its test; the second stack shows where the other side of a lock order was taken.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
(cd "$dir" && ctest --output-on-failure -j "$jobs" -R "^($suites)\.")
