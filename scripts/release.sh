#!/usr/bin/env bash
# Builds the setup program and makes the release zip <build>/InstPlug-<version>.zip, holding
# InstPlug.exe with the plugin files (those of src/facts.txt) beside it, and <build>/SHA256SUMS for
# the zip.
# Usage: release.sh [payload-folder]
# The plugin files come from payload-folder, checked first (scripts/check_payload.py); without it,
# from the sample payload that the build makes in <build>/payload. Two builds of one commit give the
# same bytes.
# Given a certificate (the INSTPLUG_SIGN_* variables of scripts/sign_exe.sh), InstPlug.exe and every
# Windows executable among the plugin files is signed, dated with the commit's time, and packed only
# once its signature verifies (one that verifies already is packed as it is); without one the
# release is unsigned and says so. docs/releasing.md tells the whole way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="${BUILD_DIR:-$root/build}"
signed_dir="$BUILD_DIR/signed"

# A package left from an earlier run must not pass for this one if this one fails: it goes before
# anything can fail.
rm -rf "$BUILD_DIR"/InstPlug-*.zip "$BUILD_DIR/SHA256SUMS" "$signed_dir"

payload=""
if [ $# -gt 0 ]; then
  [ -d "$1" ] || { echo "release.sh: no payload folder $1" >&2; exit 1; }
  payload=$(cd "$1" && pwd)
fi
signing=""
if [ -n "${INSTPLUG_SIGN_CERT:-}${INSTPLUG_SIGN_KEY:-}${INSTPLUG_SIGN_PKCS12:-}" ]; then signing=yes; fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DINSTPLUG_PAYLOAD_DIR="$payload" -DINSTPLUG_SIGNED_DIR="${signing:+$signed_dir}" >/dev/null
# The same exe as the tests build and run: its bytes depend on the source alone. A payload of the
# maker's own needs no sample.
targets=(InstPlug)
if [ -z "$payload" ]; then targets+=(sample_plugin); fi
cmake --build "$BUILD_DIR" --target "${targets[@]}"
# shellcheck source=/dev/null # made by the build
. "$BUILD_DIR/facts/facts.sh"
payload=${payload:-$BUILD_DIR/payload}
# The maker's mistakes are told here, one line each, before ninja's output could bury them.
executables=$(python3 "$root/scripts/check_payload.py" "$payload" "${PLUGIN_FILES[@]}")
mapfile -t executables <<<"$executables"
if [ -z "${executables[0]}" ]; then executables=(); fi

# Only the zip's entries and the signatures carry a time: that of the commit the package is made from.
release_time=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
if [ -n "$signing" ]; then
  # Smart App Control blocks an unsigned executable, and SmartScreen warns on one: the plugin's
  # own count as much as the setup.
  "$root/scripts/sign_exe.sh" "$BUILD_DIR/src/InstPlug.exe" "$signed_dir/InstPlug.exe" "$release_time" "$APPLICATION_TITLE"
  for name in "${executables[@]}"; do
    "$root/scripts/sign_exe.sh" "$payload/$name" "$signed_dir/$name" "$release_time" "$PLUGIN_NAME"
  done
else
  echo "No certificate given (INSTPLUG_SIGN_CERT and INSTPLUG_SIGN_KEY, or INSTPLUG_SIGN_PKCS12):" \
       "InstPlug.exe is packed unsigned, and the plugin's executables (${executables[*]:-none}) as they are." \
       "Windows names an unsigned program's publisher as unknown, and Smart App Control blocks it."
fi
SOURCE_DATE_EPOCH=$release_time cmake --build "$BUILD_DIR" --target release_zip
