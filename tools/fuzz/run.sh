#!/usr/bin/env bash
# The mutation harness of tests/fuzz at larger counts than ./check runs: every kind of damaged
# input (scene files, templates, scripts, streamed step lines, recordings, progress and profile
# files, profile names, data-folder file names), CASES cases each, for ROUNDS seeds in turn.
# Usage: tools/fuzz/run.sh [BUILD_DIR] [CASES] [ROUNDS] [-- gtest options]
# e.g.   tools/fuzz/run.sh build 5000 4
#        tools/fuzz/run.sh build-sanitize 2000 1 -- --gtest_filter='SaveMutation.*'
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}; cases=${2:-5000}; rounds=${3:-1}
shift $(( $# < 3 ? $# : 3 )) || true
[ "${1:-}" = "--" ] && shift
exe="$build/tests/fuzz/fuzz_tests"
if [ ! -x "$exe" ]; then
  echo "tools/fuzz/run.sh: no $exe; build it first (scripts/build $build)" >&2
  exit 2
fi
for seed in $(seq 1 "$rounds"); do
  echo "== seed $seed: $cases cases of each kind" >&2
  ZEDWAY_FUZZ_CASES=$cases ZEDWAY_FUZZ_SEED=$seed "$exe" --gtest_brief=1 "$@"
done
