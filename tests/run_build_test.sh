#!/usr/bin/env bash
# scripts/run.sh builds what the demo runs, the program and the sample payload, and nothing of the
# tests: the commands of the targets it names, taken from this build's own ninja file, compile and
# link no test and include InstPlug.exe and the plugin's executable. A run.sh that names no target
# builds everything, the tests included, and fails here.
# Usage: run_build_test.sh <source root> <build folder> <facts.sh>
set -euo pipefail
root=$1 build=$2
# shellcheck source=/dev/null # made by the build
. "$3"

# The timeout stops a run.sh that no longer knows --dry-run from opening its window here.
line=$(BUILD_DIR=$build timeout 60 bash "$root/scripts/run.sh" --dry-run)
echo "run.sh would run: $line"
mapfile -t targets < <(grep -oE -- '--target [^ ]+' <<<"$line" | cut -d' ' -f2)
if [ ${#targets[@]} -eq 0 ]; then targets=(all); fi
commands=$(ninja -C "$build" -t commands "${targets[@]}")
echo "build steps: $(wc -l <<<"$commands") for ${targets[*]}, $(ninja -C "$build" -t commands all | wc -l) for everything"

status=0
if grep -E 'tests/|googletest' <<<"$commands" | head -n 3 | grep .; then
  echo "run.sh builds the tests (the commands above among others)"
  status=1
fi
for made in src/InstPlug.exe "payload/${PLUGIN_FILES[0]}"; do
  if ! grep -qF -- "-o $made" <<<"$commands"; then
    echo "run.sh does not build $made"
    status=1
  fi
done
exit $status
