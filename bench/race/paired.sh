#!/bin/sh
# Headless races paired with SuperTuxKart's (Debian's supertuxkart, `--no-graphics`, one kart,
# its automatic profile driver on lighthouse), in alternation so both meet the same machine.
# Ours: bench_race's Level/1 … Level/5 (`sim_per_wall`: 40 simulated seconds of each level,
# race only). Theirs: the simulated seconds its profile reports for --profile-time=401 less
# those for --profile-time=1, over the wall time of the one run less the other's (start-up and
# track load off). Prints one JSON line per round, then the medians with the load average.
# Usage: bench/race/paired.sh [BUILD_DIR] [ROUNDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
stk=$(command -v supertuxkart || echo /usr/games/supertuxkart)
[ -x "$stk" ] || { echo "paired.sh: needs supertuxkart" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stk_run() { # profile seconds → "wall simulated"
  t0=$(date +%s.%N)
  HOME="$work" XDG_CONFIG_HOME="$work/c" XDG_CACHE_HOME="$work/k" XDG_DATA_HOME="$work/d" \
    "$stk" --no-graphics --track=lighthouse --numkarts=1 --profile-time="$1" > "$work/stk.log" 2>&1 || true
  t1=$(date +%s.%N)
  sim=$(grep -a 'profile: min' "$work/stk.log" | sed 's/.*min *\([0-9.]*\).*/\1/')
  echo "$(echo "$t1 - $t0" | bc -l) ${sim:-0}"
}
load() { cut -d' ' -f1 /proc/loadavg; }
echo "{\"figure\": \"race_paired_start\", \"load\": $(load)}"
for r in $(seq "$rounds"); do
  ours=$("$build/bench/race/bench_race" --benchmark_filter='^Level/' --benchmark_format=json 2>/dev/null |
         python3 -c 'import json,sys; print(" ".join("%.1f" % b["sim_per_wall"] for b in json.load(sys.stdin)["benchmarks"]))')
  set -- $(stk_run 1) $(stk_run 401)
  theirs=$(echo "($4 - $2) / ($3 - $1)" | bc -l)
  printf '{"round": %s, "zedway_sim_per_wall": [%s], "supertuxkart_sim_per_wall": %.1f}\n' "$r" "$(echo "$ours" | tr ' ' ',')" "$theirs" |
    tee -a "$work/rows"
done
python3 - "$work/rows" "$(load)" <<'PY'
import json, statistics, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
ours = [statistics.median(r["zedway_sim_per_wall"][i] for r in rows) for i in range(len(rows[0]["zedway_sim_per_wall"]))]
theirs = statistics.median(r["supertuxkart_sim_per_wall"] for r in rows)
print(json.dumps({"figure": "race_paired", "levels": [round(x) for x in ours], "supertuxkart": round(theirs),
                  "load_end": float(sys.argv[2])}))
PY
