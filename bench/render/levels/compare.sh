#!/bin/sh
# Side-by-side pictures of the race levels next to the driving views of two other open-source
# racers from Debian, Trigger Rally (`trigger-rally`) and SuperTuxKart (`supertuxkart`), all at
# 1280 x 720 under Xvfb with Mesa's software rasteriser, to see where our levels look weaker.
#
# What it does:
#   1. drives each level with the throttle held (fixed frame time, a throw-away save folder) and
#      writes OUT/ours/level_N_fF.png of frame F + 1 for each F of $FRAMES (F frames of driving);
#   2. if supertuxkart is installed: runs $STK_TRACK in its profile mode (the computer drives the
#      player's kart too, so the view is mid-race without steering by hand), with every costly
#      effect off and a private config and cache folder, and grabs OUT/stk/stk.png after
#      $STK_WAIT seconds (its track load takes one to two minutes on the software rasteriser);
#   3. if trigger-rally and xdotool are installed: opens "single race", clicks race $TR_ROW
#      (0-11) on list page $TR_PAGE, starts it with the first car, holds the throttle for
#      $TR_DRIVE seconds and grabs OUT/trigger/trigger.png. The clicks are screen points of its
#      menus at 1280 x 720; weather and wheel dirt are switched off because with them a frame
#      takes seconds on the software rasteriser;
#   4. puts ours | Trigger Rally | SuperTuxKart side by side in OUT/compare_level_N.png (whatever
#      of the three exists) with ImageMagick's montage.
# The other games run on their own Xvfb displays, with HOME / XDG folders in a temporary folder,
# so nothing of the user's own settings or saves is read or changed. They are never installed by
# this script; without them only our shots and the one-column montages are made.
#
# Needs: Xvfb, xvfb-run, ImageMagick (import, montage); xdotool for Trigger Rally.
# Usage: bench/render/levels/compare.sh [BUILD_DIR] [OUT_DIR]
#   defaults: build/ and shots/ in the checkout (shots/ is not tracked).
#   Environment: LEVELS="1 2 3 4 5"  FRAMES="360 480"  STK_TRACK=lighthouse  STK_WAIT=180
#                TR_PAGE=0  TR_ROW=0  TR_DRIVE=3  OTHERS=1 (0: only our levels)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build}
out=${2:-$root/shots}
levels=${LEVELS:-1 2 3 4 5}
frames=${FRAMES:-360 480}
stk_track=${STK_TRACK:-lighthouse}
stk_wait=${STK_WAIT:-180}
tr_page=${TR_PAGE:-0}
tr_row=${TR_ROW:-0}
tr_drive=${TR_DRIVE:-3}
others=${OTHERS:-1}
game="$build/app/zedway"
size=1280x720

case "$stk_track" in *[!a-z0-9_]*|'') echo "compare.sh: STK_TRACK must be a plain track name" >&2; exit 2 ;; esac
for n in "$stk_wait" "$tr_page" "$tr_row" "$tr_drive"; do
  case "$n" in *[!0-9]*|'') echo "compare.sh: STK_WAIT, TR_PAGE, TR_ROW and TR_DRIVE are whole numbers" >&2; exit 2 ;; esac
done
prev=0
for f in $frames; do
  case "$f" in *[!0-9]*|'') echo "compare.sh: FRAMES are whole numbers" >&2; exit 2 ;; esac
  [ "$f" -gt "$prev" ] || { echo "compare.sh: FRAMES must rise, at least two apart" >&2; exit 2; }
  prev=$((f + 1))
done
[ "$tr_row" -le 11 ] || { echo "compare.sh: TR_ROW is 0-11 (rows of one list page)" >&2; exit 2; }
[ -x "$game" ] || { echo "compare.sh: no game at $game (build it first)" >&2; exit 1; }

work=$(mktemp -d)
pids=""
cleanup() {
  # Only what this script started, newest first.
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir -p "$out/ours" "$out/stk" "$out/trigger"

# 1. Our levels: one script per level, a screenshot at each listed frame.
last=0
for level in $levels; do
  script="$work/level_$level.json"
  steps='{"hold": "Up"}'
  at=0
  for f in $frames; do
    steps="$steps, {\"wait\": $((f - at))}, {\"screenshot\": \"$out/ours/level_${level}_f$f.png\"}"
    at=$((f + 1)) # the shot itself takes the frame after the wait
    last=$f
  done
  printf '[ %s, "end" ]\n' "$steps" > "$script"
  xvfb-run -a -s "-screen 0 ${size}x24" "$game" --scene "Level_$level" --size "$size" --dt 0.016667 \
    --data-dir "$work/save" --play "$script" > "$work/level_$level.log" 2>&1 ||
    { echo "compare.sh: level $level failed:" >&2; cat "$work/level_$level.log" >&2; exit 1; }
  echo "ours: $out/ours/level_${level}_f*.png"
done

# A display of our own for one of the other games, left in $disp. Not run in a subshell: the
# server's id must reach $pids so that it is stopped at the end.
start_xvfb() {
  for d in $(seq 300 899 | shuf); do
    [ -e "/tmp/.X$d-lock" ] && continue
    Xvfb ":$d" -screen 0 "${size}x24" -nolisten tcp > "$work/xvfb$d.log" 2>&1 &
    pids="$! $pids"
    sleep 2
    if [ -e "/tmp/.X$d-lock" ]; then disp=$d; return 0; fi
  done
  echo "compare.sh: no free display for Xvfb" >&2
  exit 1
}

# 2. SuperTuxKart.
stk=$(command -v supertuxkart || ls /usr/games/supertuxkart 2>/dev/null || true)
if [ "$others" = 1 ] && [ -n "$stk" ]; then
  start_xvfb
  d=$disp
  mkdir -p "$work/stk/config" "$work/stk/cache" "$work/stk/data"
  DISPLAY=":$d" XDG_CONFIG_HOME="$work/stk/config" XDG_CACHE_HOME="$work/stk/cache" \
    XDG_DATA_HOME="$work/stk/data" HOME="$work/stk" \
    "$stk" --no-start-screen --profile-laps=3 --laps=3 --track="$stk_track" --numkarts=4 --difficulty=0 \
      --xmas=2 --easter=2 --disable-addon-karts --disable-addon-tracks --screensize="$size" --windowed \
      --disable-dynamic-lights --shadows=0 --disable-ssao --disable-glow --disable-bloom \
      --disable-light-shaft --disable-texture-compression --disable-hd-textures --disable-particles \
      --anisotropic=0 --no-console-log --log=1 > "$work/stk.log" 2>&1 &
  stk_pid=$!
  pids="$stk_pid $pids"
  sleep "$stk_wait"
  if kill -0 "$stk_pid" 2>/dev/null; then
    DISPLAY=":$d" import -window root "$out/stk/stk.png"
    echo "supertuxkart: $out/stk/stk.png"
  else
    echo "compare.sh: supertuxkart stopped before the shot; its log:" >&2
    tail -20 "$work/stk.log" >&2
  fi
  kill "$stk_pid" 2>/dev/null || true
fi

# 3. Trigger Rally.
tr=$(command -v trigger-rally || ls /usr/games/trigger-rally 2>/dev/null || true)
defs=/etc/trigger-rally.config.defs
if [ "$others" = 1 ] && [ -n "$tr" ] && command -v xdotool > /dev/null && [ -r "$defs" ]; then
  start_xvfb
  d=$disp
  user="$work/tr/.local/share/trigger-rally"
  mkdir -p "$user"
  # It reads the config named after its version; write both names so either is found.
  sed -e 's/automatic="yes"/automatic="no"/' -e 's/width="[0-9]*"/width="1280"/' \
      -e 's/height="[0-9]*"/height="720"/' -e 's/enablesound="yes"/enablesound="no"/' \
      -e 's/speedunit="mph"/speedunit="kph"/' -e 's/weather="yes"/weather="no"/' \
      -e 's/dirteffect="yes"/dirteffect="no"/' -e 's/anisotropy="[a-z0-9]*"/anisotropy="off"/' \
      "$defs" > "$user/trigger-rally.config"
  version=$(dpkg-query -W -f='${Version}' trigger-rally 2>/dev/null | sed 's/-.*//' || true)
  [ -z "$version" ] || cp "$user/trigger-rally.config" "$user/trigger-rally-$version.config"
  printf 'pcm.!default { type null }\n' > "$work/tr/.asoundrc"
  DISPLAY=":$d" HOME="$work/tr" XDG_DATA_HOME="$work/tr/.local/share" ALSOFT_DRIVERS=null \
    "$tr" > "$work/tr.log" 2>&1 &
  tr_pid=$!
  pids="$tr_pid $pids"
  sleep 10
  x() { DISPLAY=":$d" xdotool "$@"; }
  x mousemove 640 418 click 1; sleep 2                      # "single race"
  i=0
  while [ "$i" -lt "$tr_page" ]; do x mousemove 1065 360 click 1; sleep 1.5; i=$((i + 1)); done
  x mousemove 370 $((205 + 36 * tr_row)) click 1; sleep 2  # the race's row
  x mousemove 1045 682 click 1; sleep 3                     # "race"
  win=$(x search --name "Trigger" | head -1)
  x windowfocus "$win"; x key Return; sleep 8               # first car; countdown
  x keydown Up; sleep "$tr_drive"
  DISPLAY=":$d" import -window root "$out/trigger/trigger.png"
  x keyup Up
  echo "trigger-rally: $out/trigger/trigger.png"
  kill "$tr_pid" 2>/dev/null || true
fi

# 4. Side by side.
for level in $levels; do
  set -- -label "Zedway level $level, frame $last" "$out/ours/level_${level}_f$last.png"
  [ -f "$out/trigger/trigger.png" ] && set -- "$@" -label "Trigger Rally" "$out/trigger/trigger.png"
  [ -f "$out/stk/stk.png" ] && set -- "$@" -label "SuperTuxKart: $stk_track" "$out/stk/stk.png"
  montage -pointsize 22 -background '#202020' -fill white "$@" -tile x1 -geometry 1280x720+6+6 \
    "$out/compare_level_$level.png"
  echo "side by side: $out/compare_level_$level.png"
done
