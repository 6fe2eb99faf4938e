#!/bin/sh
# Each level's start as a whole process feels it: `zedway --headless --scene Level_N --frames 1`
# (start-up, the level's load, its first frame, the world torn down at exit) against the same run
# of the splash, the two in turns so both meet the same machine. Prints one JSON line per level
# with the medians in ms and the level less the splash, and the load average at start and end.
# Usage: bench/race/process_load.sh [BUILD_DIR] [ROUNDS] [ZEDWAY_BINARY]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-9}
game=${3:-$build/app/zedway}
[ -x "$game" ] || { echo "process_load.sh: no $game (build it first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run_ms() { # scene → wall milliseconds of one run
  t0=$(date +%s%N)
  "$game" --headless --data-dir "$work" --scene "$1" --frames 1 > /dev/null 2>&1
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1 /proc/loadavg; }
echo "{\"figure\": \"process_load_start\", \"load\": $(load)}"
for level in 1 2 3 4 5; do
  run_ms "Level_$level" > /dev/null # warm-up: the files in the page cache, as for every counted run
  run_ms Splash > /dev/null
  : > "$work/level"
  : > "$work/splash"
  for r in $(seq "$rounds"); do
    run_ms "Level_$level" >> "$work/level"
    run_ms Splash >> "$work/splash"
  done
  l=$(median < "$work/level")
  s=$(median < "$work/splash")
  echo "{\"figure\": \"process_load/$level\", \"level_ms\": $(echo "$l / 1000" | bc -l | xargs printf %.1f), \"splash_ms\": $(echo "$s / 1000" | bc -l | xargs printf %.1f), \"level_over_splash_ms\": $(echo "($l - $s) / 1000" | bc -l | xargs printf %.1f)}"
done
echo "{\"figure\": \"process_load_end\", \"load\": $(load)}"
