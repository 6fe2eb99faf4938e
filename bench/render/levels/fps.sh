#!/bin/sh
# Frames per second of each race level at 1280 x 720, driven by a fixed script (the throttle held
# for 600 frames, through the first crowds, boxes and barrels), at the rasteriser's default
# thread count and at LP_NUM_THREADS=2. Needs a display (Xvfb with Mesa llvmpipe:
# `xvfb-run -a -s "-screen 0 1280x720x24"`). Start-up and the level's load are timed with a
# one-frame script and taken off. Prints one JSON line per level and thread count.
# Usage: bench/render/levels/fps.sh [BUILD_DIR] [ROUNDS] [LEVEL...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
[ $# -ge 2 ] && shift 2 || shift $#
levels=${*:-1 2 3 4 5}
game="$build/app/zedway"
frames=600

run() { # level script → seconds of wall time
  t0=$(date +%s.%N)
  data=$(mktemp -d)
  "$game" --scene "Level_$1" --dt 0.016667 --data-dir "$data" --play "$here/$2" >/dev/null 2>&1
  rm -rf "$data"
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}

for level in $levels; do
  for threads in default 2; do
    if [ "$threads" = 2 ]; then export LP_NUM_THREADS=2; else unset LP_NUM_THREADS; fi
    best=0
    for _ in $(seq "$rounds"); do
      start=$(run "$level" start.json)
      drive=$(run "$level" drive.json)
      fps=$(echo "$frames / ($drive - $start)" | bc -l)
      # The best round: other work on a shared machine only ever slows a round down.
      best=$(echo "if ($fps > $best) $fps else $best" | bc -l)
    done
    printf '{"figure": "level_fps", "level": %s, "threads": "%s", "fps": %.1f, "width": 1280, "height": 720}\n' \
      "$level" "$threads" "$best"
  done
done
