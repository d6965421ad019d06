#!/usr/bin/env bash
# The program's own path must come back whole when it is longer than 260 characters. Wine starts
# programs from such places only when given a Unix path, hence a shell test.
# Usage: module_path_long.sh <print_module_path.exe>
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work"
for part in a b c d e f; do folder="$folder/$(printf "$part%.0s" {1..45})"; done
mkdir -p "$folder"
program="$folder/print_module_path.exe"
cp "$1" "$program"

expected="Z:${program//\//\\}"
actual=$(wine "$program")
echo "length ${#expected}"
if [ "$actual" != "$expected" ]; then
  printf 'expected: %s\nactual:   %s\n' "$expected" "$actual"
  exit 1
fi
