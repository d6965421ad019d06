#!/usr/bin/env bash
# The facts file as the build reads it (cmake/facts.cmake): every value reaches C++ and bash as it
# is written, a blank at its end and the shell's own characters included, and a list keeps its
# order; an unchanged file leaves the made files untouched, so nothing is rebuilt; a line the build
# cannot take stops it and says why.
# Usage: facts_test.sh <cmake> <cmake/facts.cmake> <C++ compiler>
set -euo pipefail
cmake=$1 generator=$2 compiler=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

generate() { "$cmake" -DFACTS_FILE="$work/facts.txt" -DFACTS_OUTPUT="$work/out" -P "$generator"; }
expect() {
  if [ "$2" != "$3" ]; then echo "$1 is [$2], not [$3]"; failed=1; fi
}

cat >"$work/facts.txt" <<'FACTS'
# A comment, then a blank line.

kFiles += "First.exe"
kFiles += "second file.html"
kFiles += "it's $HOME.txt"
kSingle += "only.txt"
kTrailingBlank = "Ends in a blank: "
kShell = "it's $HOME, `date`, $(date) and ! * ?"
kHash = "# no comment"
  # An indented comment.
kName2 = "x"
FACTS
generate

# shellcheck source=/dev/null # made just above
. "$work/out/facts.sh"
expect "the number of FILES" "${#FILES[@]}" 3
expect "FILES[0]" "${FILES[0]}" "First.exe"
expect "FILES[1]" "${FILES[1]}" "second file.html"
expect "FILES[2]" "${FILES[2]}" "it's \$HOME.txt"
expect "SINGLE" "${SINGLE[*]}" "only.txt"
expect "SINGLE as an array" "$(declare -p SINGLE | cut -c1-10)" "declare -a"
expect "TRAILING_BLANK" "$TRAILING_BLANK" "Ends in a blank: "
expect "SHELL" "$SHELL" "it's \$HOME, \`date\`, \$(date) and ! * ?"
expect "HASH" "$HASH" "# no comment"
expect "NAME2" "$NAME2" "x"

cat >"$work/check.cpp" <<'CHECK'
#include "facts.h"

#include <iterator>
#include <string_view>

static_assert(std::size(kFiles) == 3);
static_assert(std::string_view(kFiles[0]) == "First.exe");
static_assert(std::string_view(kFiles[1]) == "second file.html");
static_assert(std::string_view(kFiles[2]) == "it's $HOME.txt");
static_assert(std::size(kSingle) == 1 && std::string_view(kSingle[0]) == "only.txt");
static_assert(std::string_view(kTrailingBlank) == "Ends in a blank: ");
static_assert(std::string_view(kShell) == "it's $HOME, `date`, $(date) and ! * ?");
static_assert(std::string_view(kHash) == "# no comment");
static_assert(std::string_view(kName2) == "x");
CHECK
if ! "$compiler" -std=c++20 -fsyntax-only -I "$work/out" "$work/check.cpp"; then
  echo "facts.h does not hold the values as written"
  failed=1
fi

before=$(stat -c '%.9Y' "$work/out/facts.h" "$work/out/facts.sh")
sleep 0.1
generate
expect "the times of the made files after an unchanged run" "$(stat -c '%.9Y' "$work/out/facts.h" "$work/out/facts.sh")" "$before"

# refused DESCRIPTION LINES WHAT-THE-ERROR-SAYS
refused() {
  printf '%s\n' "$2" >"$work/facts.txt"
  local output
  if output=$(generate 2>&1); then
    echo "$1: taken"
    failed=1
  elif [[ "$(echo "$output" | tr -s ' \n' ' ')" != *"$3"* ]]; then
    echo "$1: the error does not say \"$3\": $output"
    failed=1
  fi
}
refused "a double quote in a value" 'kX = "say "hi""' "kX must be printable ASCII"
refused "a backslash" 'kX = "C:\Host"' "kX must be printable ASCII"
refused "a semicolon" 'kX = "one; two"' "kX must be printable ASCII"
refused "a bracket" 'kX = "[plugins]"' "kX must be printable ASCII"
refused "a tab" $'kX = "a\tb"' "kX must be printable ASCII"
refused "a letter beyond ASCII" $'kX = "Caf\xc3\xa9"' "kX must be printable ASCII"
refused "an empty value" 'kX = ""' "kX must be printable ASCII"
refused "a value without quotes" 'kX = plain' "not kName ="
refused "a name without the k" 'name = "x"' "not kName ="
refused "no blank around =" 'kX="x"' "not kName ="
refused "a value given twice" $'kX = "a"\nkX = "b"' "kX is given twice"
refused "a list entry after a value" $'kX = "a"\nkX += "b"' "kX is given twice"
refused "a value after a list entry" $'kX += "a"\nkX = "b"' "kX is given twice"
exit $failed
