#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its setup window under Wine, with a demo
# host folder to install the plugin into. Without an X display it starts a private one and saves a
# screenshot of the window. Either way it waits for the program to end (Ctrl+C ends it too).
# Usage: run.sh [--dry-run]   (--dry-run: print the build command and stop, doing nothing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="${BUILD_DIR:-$root/build}"

# Only what the demo runs, the program and the sample payload: the tests are a build of their own.
build=("$root/scripts/build.sh" --target InstPlug --target sample_plugin imagemagick x11-utils)
if [ "${1:-}" = --dry-run ]; then
  echo "BUILD_DIR=$BUILD_DIR ${build[*]}"
  exit 0
fi
BUILD_DIR="$BUILD_DIR" "${build[@]}"
# shellcheck source=/dev/null # made by the build
. "$BUILD_DIR/facts/facts.sh"

# A fresh demo each run: the program with the plugin files beside it, as a package holds them, and
# a host folder whose stand-in zorvella.exe passes the program's check.
demo="$BUILD_DIR/demo"
rm -rf "$demo"
mkdir -p "$demo/setup" "$demo/host"
cp "$BUILD_DIR/src/InstPlug.exe" "$demo/setup/"
for name in "${PLUGIN_FILES[@]}"; do cp "$BUILD_DIR/payload/$name" "$demo/setup/"; done
printf 'MZ stand-in for the host program' >"$demo/host/zorvella.exe"
host_exe="$demo/host/zorvella.exe"

. "$root/scripts/wine-env.sh"
xvfb_pid=""
stop_all() {
  wine_stop
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop_all EXIT

if [ -z "${DISPLAY:-}" ]; then
  # Xvfb picks a free display number itself and writes it out once it is ready.
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
  rm -f "$display_file"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start." >&2; exit 1; }
  echo "No X display: started a private Xvfb on $DISPLAY. Nothing shows on your screen; a screenshot will."
fi
# Only now, with the display there: Wine's desktop takes its display driver from it.
wine_start

echo "Host program path to type into the window (Wine's drive Z: is the Linux root):"
echo "    Z:${host_exe//\//\\}"
(cd "$demo/setup" && exec wine InstPlug.exe) &
program=$!

if [ -n "$xvfb_pid" ]; then
  shot="$demo/setup-window.png"
  caption=$SETUP_CAPTION
  # The window's X id once it is there (import given a name it cannot find would instead wait for
  # a mouse click); a moment more lets it paint.
  window=""
  for _ in $(seq 100); do
    window=$(xwininfo -name "$caption" 2>/dev/null | awk '/Window id:/ { print $4 }') && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "The setup window did not appear." >&2; exit 1; }
  sleep 1
  import -window "$window" "$shot"
  echo "Screenshot of the window: $shot"
  echo "The window waits on the private display; press Ctrl+C to end it."
fi

status=0
wait "$program" || status=$?
echo "InstPlug.exe ended with status $status."
