#!/usr/bin/env bash
# Installs the packages that building, running and testing need, and any named as arguments
# (bench/run.sh adds its own); does nothing when all are there.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth cmake ninja-build googletest python3 git "$@")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
