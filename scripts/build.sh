#!/usr/bin/env bash
# Installs what is missing (the packages named as arguments too) and builds into $BUILD_DIR
# (default: build/) the targets named by --target, or everything, the tests included.
# Usage: build.sh [--target <target>]... [package]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="${BUILD_DIR:-$root/build}"
targets=()
while [ "${1:-}" = --target ]; do
  targets+=(--target "$2")
  shift 2
done

"$root/scripts/install-deps.sh" "$@"
cmake -S "$root" -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" "${targets[@]}"
