#!/bin/sh
# Frames per second of the test ground at 1280 x 720, driven by a fixed script (600 frames of
# throttle with a turn each way), at the rasteriser's default thread count and at
# LP_NUM_THREADS=2. Needs a display (Xvfb with Mesa llvmpipe: `xvfb-run -a -s "-screen 0
# 1280x720x24"`). The start-up and scene load are timed with a one-frame script and taken off.
# Prints one JSON line per figure. Usage: bench/render/testground/fps.sh [BUILD_DIR] [ROUNDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
game="$build/app/zedway"
frames=600

run() { # script → seconds of wall time
  t0=$(date +%s.%N)
  "$game" --scene TestGround --dt 0.016667 --play "$here/$1" >/dev/null 2>&1
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}

for threads in default 2; do
  if [ "$threads" = 2 ]; then export LP_NUM_THREADS=2; else unset LP_NUM_THREADS; fi
  best=0
  for _ in $(seq "$rounds"); do
    start=$(run start.json)
    drive=$(run drive.json)
    fps=$(echo "$frames / ($drive - $start)" | bc -l)
    # The best round: other work on a shared machine only ever slows a round down.
    best=$(echo "if ($fps > $best) $fps else $best" | bc -l)
  done
  printf '{"figure": "testground_fps", "threads": "%s", "fps": %.1f, "width": 1280, "height": 720}\n' "$threads" "$best"
done
