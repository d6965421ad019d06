#!/usr/bin/env bash
# Builds the setup program and makes the release zip <build>/InstPlug-<version>.zip, holding
# InstPlug.exe with Kelvarix.exe and Dunmerrow.html beside it.
# Usage: release.sh [payload-folder]
# The plugin's two files come from payload-folder; without it, from the sample payload that the
# build makes in <build>/payload. Two builds of one commit give the same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="${BUILD_DIR:-$root/build}"
payload=""
if [ $# -gt 0 ]; then payload=$(cd "$1" && pwd); fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DINSTPLUG_PAYLOAD_DIR="$payload" >/dev/null
# The same exe as the tests build and run: its bytes depend on the source alone.
cmake --build "$BUILD_DIR" --target InstPlug Kelvarix
# Only the zip's entries carry a time: that of the commit the package is made from.
release_time=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
SOURCE_DATE_EPOCH=$release_time cmake --build "$BUILD_DIR" --target release_zip
