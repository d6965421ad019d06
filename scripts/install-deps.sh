#!/usr/bin/env bash
# Installs the packages that building, running and testing need, and any named as arguments
# (bench/run.sh adds its own), and the Japanese locale that the double-byte code page tests run
# Wine in; does nothing when all are there.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth cmake ninja-build googletest python3 git locales fonts-wine osslsigncode openssl shellcheck attr "$@")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

# Wine takes its ANSI code page from the Unix locale: code page 932 needs ja_JP to exist.
if ! locale -a | grep -qx 'ja_JP.utf8'; then
  echo "Generating the ja_JP.UTF-8 locale"
  $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
