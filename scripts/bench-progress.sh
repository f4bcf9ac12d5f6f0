#!/usr/bin/env bash
# Times the progress file codec against the runtime's binary formatter (Mono) on the same graph
# of 300 levels, and prints both with their ratio.
# Usage: scripts/bench-progress.sh [build-dir] [N]   (the build folder holds bin/peekfind-progress)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
n="${2:-2000}"
tool="$build/bin/peekfind-progress"
work="$build/bench-progress"
mkdir -p "$work"
"$tool" write "$work/levels300.dat" < tests/data/progress/levels300.txt
ours="$("$tool" bench "$work/levels300.dat" "$((n * 10))")"
echo "peekfind-progress (N=$((n * 10))):"
echo "$ours" | sed 's/^/  /'
if ! command -v mono >/dev/null || ! command -v mcs >/dev/null; then
  echo "mono not installed: no comparison"
  exit 0
fi
mcs -nologo -out:"$work/Assembly-CSharp.exe" tests/progress/mono/ProgressHelper.cs
theirs="$(mono "$work/Assembly-CSharp.exe" bench "$work/levels300.dat" "$n")"
echo "Mono BinaryFormatter (N=$n):"
echo "$theirs" | sed 's/^/  /'
for what in write_us read_us; do
  a="$(echo "$ours" | awk -v k="$what" '$1 == k { print $2 }')"
  b="$(echo "$theirs" | awk -v k="$what" '$1 == k { print $2 }')"
  awk -v k="$what" -v a="$a" -v b="$b" 'BEGIN { printf "%s: Mono / ours = %.0fx\n", k, b / a }'
done
