#!/bin/sh
# Frames per second of the race levels paired with a peer, in alternation, so both meet the same
# machine: each round drives every listed level (fps.sh's fixed script: the throttle held for
# 600 frames, start-up and load taken off by a one-frame run), then measures the peer for
# PEER_SECONDS. Prints one JSON line per measurement, then the medians and the ratios, with the
# load average at the start and the end. Needs a display (Xvfb with Mesa llvmpipe, 1280 x 720).
#
# Peers (-p):
#   trigger        Trigger Rally (Debian's trigger-rally): single race, first event, first car,
#                  the throttle held; anisotropic filtering, weather, dirt and sound off; a private
#                  HOME. Its frames are counted at the buffer swap by swapcount.c (built here with
#                  cc into the work folder and preloaded). Needs xdotool.
#   stk            SuperTuxKart (Debian's supertuxkart) as compare.sh runs it: profile mode on
#                  $STK_TRACK (lighthouse), 4 karts, the computer driving every kart, costly
#                  effects off, private config, cache and data folders; STK_WAIT (25) seconds
#                  after its start (track load, countdown) its swaps are counted the same way.
#                  PEER_SHOT=FILE.png grabs the window (ImageMagick's import) as counting starts,
#                  to see that it is racing by then.
#   both           trigger and stk, each once a round; the ratios are to the faster of the two
#   build=DIR      another build of this game (the levels again, from DIR/app/zedway)
#   args=OPTIONS   this build again with extra options, e.g. args="--render-scale 0.75"
# Usage: bench/render/levels/paired.sh [-b BUILD_DIR] [-r ROUNDS] [-t THREADS|default] [-p PEER] [LEVEL...]
#   e.g. LP_NUM_THREADS=2 pairing with Trigger Rally: paired.sh -t 2 -p trigger 1 2 3 4 5
#        both other games each round:                paired.sh -t 2 -p both
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$root/build
rounds=5
threads=default
peer=trigger
peer_seconds=${PEER_SECONDS:-10}
stk_track=${STK_TRACK:-lighthouse}
stk_wait=${STK_WAIT:-25}
while getopts b:r:t:p: opt; do
  case $opt in
    b) build=$OPTARG ;;
    r) rounds=$OPTARG ;;
    t) threads=$OPTARG ;;
    p) peer=$OPTARG ;;
    *) echo "usage: paired.sh [-b BUILD_DIR] [-r ROUNDS] [-t THREADS|default] [-p PEER] [LEVEL...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
levels=${*:-1 2 3 4 5}
[ -n "${DISPLAY:-}" ] || { echo "paired.sh: needs a display (DISPLAY)" >&2; exit 2; }
if [ "$threads" = default ]; then unset LP_NUM_THREADS; else export LP_NUM_THREADS=$threads; fi
frames=600
work=$(mktemp -d)
peer_pid=""
cleanup() {
  [ -z "$peer_pid" ] || kill "$peer_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

seconds() { # command... → wall seconds
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}
level_fps() { # game level [options] → fps
  game=$1 level=$2
  shift 2
  start=$(seconds "$game" --scene "Level_$level" --dt 0.016667 --data-dir "$(mktemp -d -p "$work")" "$@" --play "$here/start.json")
  drive=$(seconds "$game" --scene "Level_$level" --dt 0.016667 --data-dir "$(mktemp -d -p "$work")" "$@" --play "$here/drive.json")
  echo "$frames / ($drive - $start)" | bc -l
}

trigger_fps() {
  tr=$(command -v trigger-rally || echo /usr/games/trigger-rally)
  defs=/etc/trigger-rally.config.defs
  [ -x "$tr" ] && [ -r "$defs" ] && command -v xdotool >/dev/null || { echo "paired.sh: needs trigger-rally and xdotool" >&2; exit 1; }
  so=$(swapcount)
  home="$work/tr"
  rm -rf "$home"
  user="$home/.local/share/trigger-rally"
  mkdir -p "$user"
  sed -e 's/automatic="yes"/automatic="no"/' -e 's/width="[0-9]*"/width="1280"/' \
      -e 's/height="[0-9]*"/height="720"/' -e 's/enablesound="yes"/enablesound="no"/' \
      -e 's/weather="yes"/weather="no"/' -e 's/dirteffect="yes"/dirteffect="no"/' \
      -e 's/anisotropy="[a-z0-9]*"/anisotropy="off"/' "$defs" > "$user/trigger-rally.config"
  version=$(dpkg-query -W -f='${Version}' trigger-rally 2>/dev/null | sed 's/-.*//' || true)
  [ -z "$version" ] || cp "$user/trigger-rally.config" "$user/trigger-rally-$version.config"
  printf 'pcm.!default { type null }\n' > "$home/.asoundrc"
  count="$work/swaps"
  rm -f "$count"
  SWAPCOUNT_FILE=$count LD_PRELOAD="$so" HOME="$home" XDG_DATA_HOME="$home/.local/share" \
    ALSOFT_DRIVERS=null "$tr" > "$work/tr.log" 2>&1 &
  peer_pid=$!
  sleep 10
  xdotool mousemove 640 418 click 1; sleep 2   # "single race"
  xdotool mousemove 370 205 click 1; sleep 2   # the first event
  xdotool mousemove 1045 682 click 1; sleep 3  # "race"
  xdotool windowfocus "$(xdotool search --name Trigger | head -1)"
  xdotool key Return; sleep 8                  # the first car; the countdown
  xdotool keydown Up
  c0=$(od -An -tu8 "$count" | tr -d ' '); t0=$(date +%s.%N)
  sleep "$peer_seconds"
  c1=$(od -An -tu8 "$count" | tr -d ' '); t1=$(date +%s.%N)
  xdotool keyup Up
  kill "$peer_pid" 2>/dev/null || true
  wait "$peer_pid" 2>/dev/null || true
  peer_pid=""
  echo "($c1 - $c0) / ($t1 - $t0)" | bc -l
}

swapcount() { # → the preloadable counter, built once into the work folder
  [ -f "$work/swapcount.so" ] || cc -shared -fPIC -O2 -o "$work/swapcount.so" "$here/swapcount.c" -ldl
  echo "$work/swapcount.so"
}

stk_fps() {
  stk=$(command -v supertuxkart || echo /usr/games/supertuxkart)
  [ -x "$stk" ] || { echo "paired.sh: needs supertuxkart" >&2; exit 1; }
  so=$(swapcount)
  home="$work/stk"
  rm -rf "$home"
  mkdir -p "$home/config" "$home/cache" "$home/data"
  count="$work/swaps"
  rm -f "$count"
  SWAPCOUNT_FILE=$count LD_PRELOAD="$so" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    XDG_DATA_HOME="$home/data" HOME="$home" ALSOFT_DRIVERS=null \
    "$stk" --no-start-screen --profile-laps=3 --laps=3 --track="$stk_track" --numkarts=4 --difficulty=0 \
      --xmas=2 --easter=2 --disable-addon-karts --disable-addon-tracks --screensize=1280x720 --windowed \
      --disable-dynamic-lights --shadows=0 --disable-ssao --disable-glow --disable-bloom \
      --disable-light-shaft --disable-texture-compression --disable-hd-textures --disable-particles \
      --anisotropic=0 --no-console-log --log=1 > "$work/stk.log" 2>&1 &
  peer_pid=$!
  sleep "$stk_wait"
  kill -0 "$peer_pid" 2>/dev/null || { echo "paired.sh: supertuxkart stopped early:" >&2; tail -20 "$work/stk.log" >&2; exit 1; }
  [ -z "${PEER_SHOT:-}" ] || import -window root "$PEER_SHOT" 2>/dev/null || true
  c0=$(od -An -tu8 "$count" | tr -d ' '); t0=$(date +%s.%N)
  sleep "$peer_seconds"
  c1=$(od -An -tu8 "$count" | tr -d ' '); t1=$(date +%s.%N)
  # Profile mode ends the race by itself after its laps; a count that stalled would mean it did.
  kill -0 "$peer_pid" 2>/dev/null || { echo "paired.sh: supertuxkart ended while counted" >&2; exit 1; }
  kill "$peer_pid" 2>/dev/null || true
  wait "$peer_pid" 2>/dev/null || true
  peer_pid=""
  echo "($c1 - $c0) / ($t1 - $t0)" | bc -l
}

load() { cut -d' ' -f1 /proc/loadavg; }
echo "{\"figure\": \"paired_start\", \"threads\": \"$threads\", \"peer\": \"$peer\", \"load\": $(load)}"
for r in $(seq "$rounds"); do
  for level in $levels; do
    fps=$(level_fps "$build/app/zedway" "$level")
    printf '{"round": %s, "who": "zedway", "level": %s, "fps": %.1f}\n' "$r" "$level" "$fps" | tee -a "$work/rows"
    case $peer in
      build=*) fps=$(level_fps "${peer#build=}/app/zedway" "$level")
               printf '{"round": %s, "who": "peer", "level": %s, "fps": %.1f}\n' "$r" "$level" "$fps" | tee -a "$work/rows" ;;
      args=*) # shellcheck disable=SC2086
              fps=$(level_fps "$build/app/zedway" "$level" ${peer#args=})
              printf '{"round": %s, "who": "peer", "level": %s, "fps": %.1f}\n' "$r" "$level" "$fps" | tee -a "$work/rows" ;;
    esac
  done
  case $peer in trigger|both)
    fps=$(trigger_fps)
    printf '{"round": %s, "who": "trigger", "level": 0, "fps": %.1f}\n' "$r" "$fps" | tee -a "$work/rows" ;;
  esac
  case $peer in stk|both)
    fps=$(stk_fps)
    printf '{"round": %s, "who": "stk", "level": 0, "fps": %.1f}\n' "$r" "$fps" | tee -a "$work/rows" ;;
  esac
done
python3 - "$work/rows" "$threads" "$peer" "$(load)" <<'PY'
import json, statistics, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
def med(who, level):
    v = [r["fps"] for r in rows if r["who"] == who and r["level"] == level]
    return statistics.median(v) if v else None
levels = sorted({r["level"] for r in rows if r["who"] == "zedway"})
# Each external peer has one figure a round (level 0); another build has one per level.
games = [g for g in ("trigger", "stk") if med(g, 0) is not None]
for lv in levels:
    ours = med("zedway", lv)
    out = {"figure": "paired_level_fps", "threads": sys.argv[2], "level": lv, "zedway_fps": round(ours, 1),
           "peer": sys.argv[3]}
    if games:
        for g in games:
            out[g + "_fps"] = round(med(g, 0), 1)
            out[g + "_ratio"] = round(ours / med(g, 0), 2)
        out["ratio"] = min(out[g + "_ratio"] for g in games)
    else:
        theirs = med("peer", lv)
        out["peer_fps"] = round(theirs, 1) if theirs else None
        out["ratio"] = round(ours / theirs, 2) if theirs else None
    out["load_end"] = float(sys.argv[4])
    print(json.dumps(out))
PY
