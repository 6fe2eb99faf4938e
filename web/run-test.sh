#!/usr/bin/env bash
# CTest's entry to the browser test; status 77 is a skip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! "$root/scripts/web" --ready; then
  echo "web_browser: skipped: no browser toolchain or no prebuilt SDL2/Bullet for it; run scripts/web --test once to set them up"
  exit 77
fi
exec "$root/scripts/web" --test
