#!/usr/bin/env bash
# Builds the setup program and makes the release zip <build>/InstPlug-<version>.zip, holding
# InstPlug.exe with the plugin files (those of src/facts.txt) beside it, and <build>/SHA256SUMS for
# the zip.
# Usage: release.sh [payload-folder]
# The plugin files come from payload-folder; without it, from the sample payload that the build
# makes in <build>/payload. Two builds of one commit give the same bytes.
# Given a certificate (the INSTPLUG_SIGN_* variables of scripts/sign_exe.sh), InstPlug.exe is
# signed, dated with the commit's time, and packed only once its signature verifies; without one
# the release is unsigned and says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="${BUILD_DIR:-$root/build}"
payload=""
if [ $# -gt 0 ]; then payload=$(cd "$1" && pwd); fi

signed_exe=""
if [ -n "${INSTPLUG_SIGN_CERT:-}${INSTPLUG_SIGN_KEY:-}${INSTPLUG_SIGN_PKCS12:-}" ]; then
  signed_exe="$BUILD_DIR/signed/InstPlug.exe"
fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DINSTPLUG_PAYLOAD_DIR="$payload" -DINSTPLUG_RELEASE_EXE="$signed_exe" >/dev/null
# The same exe as the tests build and run: its bytes depend on the source alone.
cmake --build "$BUILD_DIR" --target InstPlug sample_plugin
# shellcheck source=/dev/null # made by the build
. "$BUILD_DIR/facts/facts.sh"
# Only the zip's entries and the signature carry a time: that of the commit the package is made from.
release_time=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
# A package left from an earlier run must not pass for this one if this one fails.
rm -f "$BUILD_DIR"/InstPlug-*.zip "$BUILD_DIR/SHA256SUMS"
if [ -n "$signed_exe" ]; then
  "$root/scripts/sign_exe.sh" "$BUILD_DIR/src/InstPlug.exe" "$signed_exe" "$release_time" "$APPLICATION_TITLE"
else
  echo "No certificate given (INSTPLUG_SIGN_CERT and INSTPLUG_SIGN_KEY, or INSTPLUG_SIGN_PKCS12):" \
       "InstPlug.exe is packed unsigned, and Windows will name its publisher as unknown."
fi
SOURCE_DATE_EPOCH=$release_time cmake --build "$BUILD_DIR" --target release_zip
