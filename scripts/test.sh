#!/usr/bin/env bash
# Installs what is missing, cross-compiles the program and its tests, and runs every test under
# Wine on a private X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="${BUILD_DIR:-$root/build}"

BUILD_DIR="$BUILD_DIR" "$root/scripts/build.sh"

# Wine's desktop takes its display driver from the X display it starts on, and the wineserver keeps
# it: started before the private display, no program could make a window. So Wine starts inside it.
export root BUILD_DIR
# shellcheck disable=SC2016 # the inner shell expands them
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  . "$root/scripts/wine-env.sh"
  wine_start
  trap wine_stop EXIT
  ctest --test-dir "$BUILD_DIR" --output-on-failure "$@"' test.sh "$@"
