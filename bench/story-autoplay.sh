#!/usr/bin/env bash
# The 13-level story autoplay as a multiple of real time: the whole process,
# fresh data folder (so the navmeshes are built), then once more with that
# folder (the navmeshes come from their cache files). Prints game time, wall
# and CPU time and both ratios, with the machine's load at the start.
# Usage: bench/story-autoplay.sh [path/to/nightlight]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/nightlight}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for run in fresh cached; do
  out="$dir/out.txt"
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$dir/cpu.txt" \
    "$bin" --headless --data-dir "$dir/data" --autoplay story --levels 0-12 >"$out" 2>/dev/null
  end=$(date +%s.%N)
  game=$(grep -E '^level [0-9]+ completed in' "$out" | awk '{s += $5} END {print s}')
  read -r user sys <"$dir/cpu.txt"
  awk -v run="$run" -v g="$game" -v w="$(echo "$end - $start" | bc)" -v c="$(echo "$user + $sys" | bc)" \
    'BEGIN { printf "%-6s game %.1f s  wall %.2f s (%.0fx)  cpu %.2f s (%.0fx)\n", run, g, w, g / w, c, g / c }'
done
