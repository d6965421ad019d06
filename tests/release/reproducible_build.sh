#!/usr/bin/env bash
# Two release builds of the same source, checked out in different places and built in different
# build folders, give byte-identical InstPlug.exe and zip, and neither path is left in the exe.
# Usage: reproducible_build.sh <source root>
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files git would put in a fresh clone, as they are now in the working tree.
copy_source() {
  mkdir -p "$2"
  git -C "$1" ls-files -z --cached --others --exclude-standard | (cd "$1" && tar --null -T - -cf -) | tar -xf - -C "$2"
}

# Paths of different lengths, so that an embedded path would also shift everything after it.
trees=("$work/a/src" "$work/second/source-tree")
for tree in "${trees[@]}"; do
  copy_source "$root" "$tree"
  BUILD_DIR="$tree-build" bash "$tree/scripts/release.sh" >/dev/null
done

# shellcheck source=/dev/null # made by the build
. "${trees[0]}-build/facts/facts.sh"
status=0
zip=$(basename "${trees[0]}"-build/InstPlug-*.zip)
files=(src/InstPlug.exe)
for name in "${PLUGIN_FILES[@]}"; do files+=("payload/$name"); done
for file in "${files[@]}" "$zip"; do
  first="${trees[0]}-build/$file" second="${trees[1]}-build/$file"
  if cmp "$first" "$second"; then echo "same bytes: ${first#"${trees[0]}-build/"}"; else status=1; fi
done
for tree in "${trees[@]}"; do
  if x86_64-w64-mingw32-strings -a "$tree-build/src/InstPlug.exe" | grep -F "$work"; then
    echo "a build path is in $tree-build/src/InstPlug.exe"
    status=1
  fi
done
exit $status
