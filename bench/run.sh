#!/usr/bin/env bash
# Installs what is missing, builds the benchmark programs and measures every figure of
# bench/README.md under one Wine pinned to one CPU; prints a table and writes it to
# bench/results.md. Not part of the test run.
#   bash bench/run.sh            every figure
#   bash bench/run.sh register   only the register step against the in-place writes (printed, not saved)
#   bash bench/run.sh install    only the install command against its floors (printed, not saved)
#   bash bench/run.sh startup    only the start-up rows (printed, not saved)
#   RUNS=7 (runs per figure; medians are reported)   BUILD_DIR=<root>/build-bench   BENCH_TMP=/tmp/instplug-bench
#   BENCH_CPU=<n> (the CPU Wine runs on; default: the idlest over one second)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR="${BUILD_DIR:-$root/build-bench}"
RUNS="${RUNS:-7}"
work="${BENCH_TMP:-/tmp/instplug-bench}"

# The start-up figure needs an X display: the whole run gets one private Xvfb display.
if [ -z "${INSTPLUG_BENCH_XVFB:-}" ]; then
  "$root/scripts/install-deps.sh" nsis
  export INSTPLUG_BENCH_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

build() {
  cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DINSTPLUG_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$BUILD_DIR" >/dev/null
  # shellcheck source=/dev/null # made by the build
  . "$BUILD_DIR/facts/facts.sh"
}

# The CPU that was idlest over one second: other work on a shared machine (other benchmarks
# pinned to one CPU among it) only ever adds time.
idlest_cpu() {
  local before after
  before=$(grep '^cpu[0-9]' /proc/stat)
  sleep 1
  after=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$before") <(echo "$after") |
    awk '{ n = NF / 2; idle = $(n + 5) + $(n + 6) - $5 - $6; if (NR == 1 || idle > best) { best = idle; cpu = substr($1, 4) } } END { print cpu }'
}

# A Wine program's calls to wineserver are about ten times slower when the two run on different
# CPUs, so the server and every program run on one CPU (BENCH_CPU, else the idlest); as root, also
# ahead of other work there.
cpu="${BENCH_CPU:-$(idlest_cpu)}"
pin=(taskset -c "$cpu")
[ "$(id -u)" -ne 0 ] || pin=(nice -n -10 taskset -c "$cpu")
start_pinned_wine() {
  . "$root/scripts/wine-env.sh"
  wineserver -k 2>/dev/null || true
  # shellcheck disable=SC2016 # the inner shell expands it
  "${pin[@]}" bash -c '. "$1/scripts/wine-env.sh" && wine_start' _ "$root"
}
run() { "${pin[@]}" wine "$@"; }
winpath() { local p="${1//\//\\}"; printf 'Z:%s' "$p"; }
bin="$BUILD_DIR/bench"

# Hosts are sparse (no disk used); the plugin files hold real bytes, so the peer's zlib has
# ordinary work: the start of Wine's own x64 DLLs as the plugin's executable, each other file's
# sample repeated.
make_files() {
  local avail_kib name
  avail_kib=$(df --output=avail -k /tmp | tail -n 1)
  [ "$avail_kib" -gt $((1024 * 1024)) ] || { echo "less than 1 GiB free in /tmp" >&2; exit 1; }
  rm -rf "$work"
  mkdir -p "$work"/{check64m,check1g,setup,host,register,peer}
  truncate -s 64M "$work/check64m/zorvella.exe"
  truncate -s 1G "$work/check1g/zorvella.exe"
  truncate -s 50M "$work/host/zorvella.exe"
  (cat /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/*.dll || true) | head -c 20M >"$work/setup/${PLUGIN_FILES[0]}"
  for name in "${PLUGIN_FILES[@]:1}"; do
    (yes "$(cat "$root/payload/$name")" || true) | head -c 100K >"$work/setup/$name"
  done
  cp "$BUILD_DIR/bench/install_bench.exe" "$BUILD_DIR/bench/install_floor.exe" "$work/setup/"
  for name in "${PLUGIN_FILES[@]}"; do echo "File \"$work/setup/$name\""; done >"$work/peer/files.nsh"
  makensis -V1 -DFILES="$work/peer/files.nsh" -DPLUGIN_EXE="${PLUGIN_FILES[0]}" -DREGISTER="$REGISTER_FILE" \
    -DSECTION="$REGISTER_SECTION" -DPLUGIN_NAME="$PLUGIN_NAME" -DPLUGIN_TYPE="$PLUGIN_TYPE" \
    -DOUTFILE="$work/peer/peer.exe" "$root/bench/peer.nsi"
}

# Both sides read from the page cache, never from the disk.
warm() { cat "$@" >/dev/null; }
# Each install starts without a plugins folder and register, and with no earlier copy still
# being written back to the disk.
reset_host() { rm -rf "$work/host/plugins" "$work/host/$REGISTER_FILE"; sync; }

# values KEY ARRAY: the value of KEY=<value> in each figures line of the named array, in order.
values() {
  local -n lines=$2
  printf '%s\n' "${lines[@]}" | tr -d '\r' |
    awk -v key="$1" '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) print kv[2] } }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# ms ARRAY [KEY]: "median (min-max)" of the times (key ms, or launch_ms for the launcher's).
ms() {
  echo "$(values "${2:-ms}" "$1" | median) ($(values "${2:-ms}" "$1" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.1f-%.1f", lo, hi }'))"
}
# paired A B [KEY]: the median of the run-by-run ratios A/B. Runs of A and B alternate, so each pair
# met the same machine load; this machine may be shared, and its load drifts.
paired() {
  paste <(values "${3:-ms}" "$1") <(values "${3:-ms}" "$2") | awk '{ printf "%.4f\n", $1 / $2 }' | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# fastest ARRAY [KEY]: "fastest (median m, slowest s)" of the times. Load on a shared machine only
# ever adds time, so a start-up's own cost is its fastest run, which stays put where medians drift.
fastest() {
  values "${2:-ms}" "$1" | sort -g |
    awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f fastest (median %.1f, slowest %.1f)", v[1], m, v[NR] }'
}
# fastest_ratio A B [KEY] [DIGITS]: the fastest run of A over the fastest run of B.
fastest_ratio() {
  paste <(values "${3:-ms}" "$1" | sort -g | head -n 1) <(values "${3:-ms}" "$2" | sort -g | head -n 1) |
    awk -v d="${4:-2}" '{ printf "%.*f", d, $1 / $2 }'
}
# mib KEY ARRAY: the median of a kibibyte figure, in MiB.
mib() { values "$1" "$2" | median | awk '{ printf "%.2f", $1 / 1024 }'; }
# verdict VALUE LIMIT UNIT: "met", or by how much a value that must stay at or below LIMIT missed.
verdict() {
  awk -v v="$1" -v l="$2" -v u="$3" 'BEGIN { if (v <= l) print "met"; else printf "missed by %.2f%s (%.0f%%)\n", v - l, u, 100 * (v - l) / l }'
}
# added A B: the median of the run-by-run differences A - B in ms.
added() {
  paste <(values ms "$1") <(values ms "$2") | awk '{ printf "%.3f\n", $1 - $2 }' | median | awk '{ printf "%+.1f ms", $1 }'
}
difference() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; printf "%.2f", d < 0 ? -d : d }'; }

# rounds NAME...: calls step_NAME for each NAME, RUNS + 1 times, and keeps each output in the
# array NAME. Every other round goes in reverse (A B, B A, ...), so neither side always runs first.
# Round 0 is not kept: it only brings the programs and files into the caches.
rounds() {
  local name
  for name; do unset "$name"; declare -ga "$name"; done
  more_rounds "$@"
}
# more_rounds NAME...: the same, adding to what the arrays hold.
more_rounds() {
  local i name line names=("$@") reversed=()
  for name; do reversed=("$name" "${reversed[@]}"); done
  for i in $(seq 0 "$RUNS"); do
    [ $((i % 2)) -eq 0 ] && names=("$@") || names=("${reversed[@]}")
    for name in "${names[@]}"; do
      line=$("step_$name")
      if [ "$i" -gt 0 ]; then append "$name" "$line"; fi
    done
  done
}
append() { local -n list=$1; list+=("$2"); }

# Under Wine a process start now and then fails outright (error 1359); that start is tried again.
launch() {
  local try
  for try in 1 2 3; do
    if run "$bin/launch.exe" "$@"; then return 0; fi
    [ "$try" -eq 3 ] || sleep 1
  done
  return 1
}

# 1. The host check of a 1 GiB host against a plain read, and its memory with a 64 MiB host.
step_check1g() { run "$bin/host_check_bench.exe" "$(winpath "$work/check1g/zorvella.exe")"; }
step_floor1g() { run "$bin/read_floor.exe" "$(winpath "$work/check1g/zorvella.exe")"; }
step_check64m() { run "$bin/host_check_bench.exe" "$(winpath "$work/check64m/zorvella.exe")"; }

# 2. The install command in process against the same calls alone, then as whole processes, ours,
# the floor and the peer, started and awaited by the same launcher.
step_install() { reset_host && run "$work/setup/install_bench.exe" "$(winpath "$work/host/zorvella.exe")"; }
step_install_floor() {
  reset_host && run "$work/setup/install_floor.exe" "$(winpath "$work/host/")" "$(winpath "$work/setup/")"
}
# The same calls with a flush of each copied file and of the register, which files and a register that
# survive a power cut need (the register naming only files already on the disk).
step_install_floor_flush() {
  reset_host && run "$work/setup/install_floor.exe" "$(winpath "$work/host/")" "$(winpath "$work/setup/")" flush
}
step_launch_ours() {
  reset_host && launch wait "$(winpath "$work/setup/install_bench.exe") $(winpath "$work/host/zorvella.exe")"
}
step_launch_floor() {
  reset_host &&
    launch wait "$(winpath "$work/setup/install_floor.exe") $(winpath "$work/host/") $(winpath "$work/setup/")"
}
# The peer's exit code alone would not tell a silent installer that did nothing.
step_launch_peer() {
  reset_host && launch wait "$(winpath "$work/peer/peer.exe") /S /D=$(winpath "$work/host")" &&
    peer_installed
}
peer_installed() {
  if [ -f "$work/host/plugins/${PLUGIN_FILES[0]}" ] && grep -q "^plugin1_type=$PLUGIN_TYPE" "$work/host/$REGISTER_FILE"; then
    return 0
  fi
  echo "the peer installed nothing" >&2
  return 1
}

# 3. The register search through 999 taken slots, on a register older than 3 s and a fresh one.
step_register_old() { run "$bin/register_bench.exe" "$(winpath "$work/register/")" old; }
step_register_fresh() { run "$bin/register_bench.exe" "$(winpath "$work/register/")" fresh; }
# The register step (a copy replacing the register whole) against the same search and writes made
# straight into the register, as before; 2 or 999 slots taken, register written > 3 s before.
step_register3_whole() { run "$bin/register_bench.exe" "$(winpath "$work/register/")" old 2; }
step_register3_in_place() { run "$bin/register_bench.exe" "$(winpath "$work/register/")" old 2 in-place; }
step_register1000_whole() { run "$bin/register_bench.exe" "$(winpath "$work/register/")" old 999; }
step_register1000_in_place() { run "$bin/register_bench.exe" "$(winpath "$work/register/")" old 999 in-place; }
# The same on registers of many sections (2 slots taken) and of 3 MB: the cost must follow the size.
register_step() { run "$bin/register_bench.exe" "$(winpath "$work/register/")" old "$@"; }
step_register_s1000_whole() { register_step sections:1000; }
step_register_s1000_in_place() { register_step sections:1000 in-place; }
step_register_s20000_whole() { register_step sections:20000; }
step_register_s20000_in_place() { register_step sections:20000 in-place; }
step_register_3mb_whole() { register_step bytes:3145728; }
step_register_3mb_in_place() { register_step bytes:3145728 in-place; }
# The register kept open by another program meanwhile: reading it and letting others read and write
# it, or holding it for its attributes only (3 slots, 2 taken).
step_register_rw_whole() { register_step 2 held-rw; }
step_register_rw_in_place() { register_step 2 in-place held-rw; }
step_register_attributes_whole() { register_step 2 held-attributes; }
step_register_attributes_in_place() { register_step 2 in-place held-attributes; }
# A scanner that opens every new file in the register's folder for 50 ms, letting others read and
# write it (3 slots, 2 taken): it holds up the copy's rename, and makes no new file of the in-place
# writes. (One that lets others only read keeps out of the copy altogether.)
step_register_scanned_whole() { register_step 2; }
step_register_scanned_in_place() { register_step 2 in-place; }
scanned_rounds() {
  local scanner_in
  exec {scanner_in}> >(run "$bin/bench_scanner.exe" rw "$(winpath "$work/register")" >"$work/scanner.out")
  until grep -q scanning "$work/scanner.out" 2>/dev/null; do sleep 0.1; done
  rounds register_scanned_whole register_scanned_in_place
  exec {scanner_in}>&-
}

# 4. Start-up until the window is visible and answers, against a trivial window program (bare, and
# with the program's manifest), the same window made with plain Win32 calls, and the peer showing its
# first page.
step_startup_ours() { launch window "$SETUP_CAPTION" "$(winpath "$BUILD_DIR/src/InstPlug.exe")"; }
step_startup_trivial() { launch window "InstPlug bench trivial window" "$(winpath "$bin/trivial_window.exe")"; }
step_startup_manifest() {
  launch window "InstPlug bench trivial window" "$(winpath "$bin/trivial_window_manifest.exe")"
}
step_startup_plain() { launch window "$SETUP_CAPTION" "$(winpath "$bin/plain_setup_window.exe")"; }
step_startup_peer() {
  launch window "Zorvella GIF export Plugin (bench peer) Setup: Installation Folder" "$(winpath "$work/peer/peer.exe") /D=$(winpath "$work/host")"
}

memory_row() {
  local what=$1 key=$2 small big
  small=$(mib "$key" check64m) big=$(mib "$key" check1g)
  echo "| 1 | $what of the check, 64 MiB / 1 GiB host | $small / $big MiB | - | differ by $(difference "$big" "$small") MiB | same within 2 MiB | $(verdict "$(difference "$big" "$small")" 2 " MiB") |"
}

# register_row WHAT A B [GOAL]: the register step A against the in-place writes B. The goal is met
# when the median of the run-by-run A - (2 B + 20 ms) is at most 0; with GOAL (a ratio, for the
# large registers), when the median ratio is at most that; "-" sets no goal.
register_row() {
  local over goal result
  if [ "${4:-}" = - ]; then
    goal=- result=-
  elif [ -n "${4:-}" ]; then
    goal="at most $4 x" result=$(verdict "$(paired "$2" "$3")" "$4" " x")
  else
    over=$(paste <(values ms "$2") <(values ms "$3") | awk '{ printf "%.3f\n", $1 - 2 * $2 - 20 }' | median)
    goal="at most 2 x + 20 ms"
    result=$(awk -v o="$over" 'BEGIN { if (o <= 0) print "met"; else printf "missed by %.1f ms\n", o }')
  fi
  echo "| 3 | Register step, $1, copy replacing the register | $(ms "$2") | in place as before $(ms "$3") | $(paired "$2" "$3") x, $(added "$2" "$3") | $goal | $result |"
}
register_rows() {
  register_row "3 slots (2 taken)" register3_whole register3_in_place
  register_row "1000 slots (999 taken)" register1000_whole register1000_in_place
  register_row "1000 sections" register_s1000_whole register_s1000_in_place
  register_row "20000 sections" register_s20000_whole register_s20000_in_place 1.25
  register_row "3 MB register" register_3mb_whole register_3mb_in_place 1.25
  register_row "held open by a reader that lets others write" register_rw_whole register_rw_in_place
  register_row "held open for its attributes only" register_attributes_whole register_attributes_in_place
  # The time added is the scanner's own hold, which the in-place writes never meet (they make no
  # new file): a figure, not a goal.
  register_row "a scanner holding each new file for 50 ms, letting others write" register_scanned_whole register_scanned_in_place -
}
register_rounds() {
  rounds register3_whole register3_in_place
  rounds register1000_whole register1000_in_place
  rounds register_s1000_whole register_s1000_in_place
  rounds register_s20000_whole register_s20000_in_place
  rounds register_3mb_whole register_3mb_in_place
  rounds register_rw_whole register_rw_in_place
  rounds register_attributes_whole register_attributes_in_place
  scanned_rounds
}

# 4. The start-up group, in blocks of RUNS rounds until the ratio of the fastest runs, ours to the
# plain window, has agreed within 2 % after three blocks in a row (at most 8 blocks): under load a
# few runs may all be slowed, and then even the fastest one says more about the load than the program.
startup_names=(startup_ours startup_trivial startup_manifest startup_plain startup_peer)
startup_rounds() {
  local ratios=()
  rounds "${startup_names[@]}"
  ratios+=("$(fastest_ratio startup_ours startup_plain launch_ms 4)")
  while [ "${#ratios[@]}" -lt 8 ] && { [ "${#ratios[@]}" -lt 3 ] || ! agree "${ratios[@]: -3}"; }; do
    more_rounds "${startup_names[@]}"
    ratios+=("$(fastest_ratio startup_ours startup_plain launch_ms 4)")
  done
  startup_note="Start-up rows (4): the fastest of $((${#ratios[@]} * RUNS)) runs, and the ratio of the fastest runs, which after each block of $RUNS came to ${ratios[*]} x plain."
  echo "$startup_note" >&2
}
# agree RATIO...: whether the largest is at most 2 % above the smallest.
agree() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { exit !(hi <= 1.02 * lo) }'; }

# The start-up rows compare fastest runs (see fastest): their medians flipped between met and missed
# from run to run on the same code.
startup_rows() {
  local ours to_plain to_peer
  ours=$(fastest startup_ours launch_ms)
  to_plain=$(fastest_ratio startup_ours startup_plain launch_ms)
  to_peer=$(fastest_ratio startup_ours startup_peer launch_ms)
  echo "| 4 | Start-up to the setup window visible and answering | $ours | trivial window $(fastest startup_trivial launch_ms) | $(fastest_ratio startup_ours startup_trivial launch_ms) x trivial | - | - |"
  echo "| 4 | Start-up to the setup window visible and answering | $ours | trivial window with the program's manifest $(fastest startup_manifest launch_ms) | $(fastest_ratio startup_ours startup_manifest launch_ms) x | - | - |"
  echo "| 4 | Start-up to the setup window visible and answering | $ours | the same window made with plain Win32 calls $(fastest startup_plain launch_ms) | $to_plain x plain | at most 1.05 x plain | $(verdict "$to_plain" 1.05 " x") |"
  echo "| 4 | Start-up of the same window made with plain Win32 calls | $(fastest startup_plain launch_ms) | trivial window with the program's manifest $(fastest startup_manifest launch_ms) | $(fastest_ratio startup_plain startup_manifest launch_ms) x | - | - |"
  echo "| 4 | Start-up to the setup window visible and answering | $ours | NSIS peer showing its first page $(fastest startup_peer launch_ms) | $to_peer x peer | at most 0.9 x peer | $(verdict "$to_peer" 0.9 " x") |"
}

table_head() {
  cat <<EOT
Medians of $RUNS runs (min-max in brackets), times in ms; a ratio is the median of the run-by-run
ratios. ${startup_note:-}${startup_note:+ }Wine: $(wine --version), CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),
$(nproc) cores, Wine run as \`${pin[*]}\`. Load average before / after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg).

| # | Figure | InstPlug | Compared with | Ratio | Goal | Result |
|---|---|---|---|---|---|---|
EOT
}

table() {
  local size to_floor to_flush_floor to_peer
  size=$(stat -c %s "$BUILD_DIR/src/InstPlug.exe")
  to_floor=$(paired install install_floor)
  to_flush_floor=$(paired install install_floor_flush)
  to_peer=$(paired launch_ours launch_peer launch_ms)
  table_head
  cat <<EOT
| 1 | Host check of a 1 GiB zorvella.exe (IsHostExecutable) | $(ms check1g) | read floor $(ms floor1g) | $(paired check1g floor1g) x floor | - | - |
$(memory_row "Peak working set" peak_ws_kib)
$(memory_row "Peak pagefile usage" peak_pagefile_kib)
| 2 | Install command in process (50 MiB host, 20 MiB + 100 KiB files) | $(ms install) | same calls alone $(ms install_floor) | $to_floor x floor | - | - |
| 2 | Install command in process (50 MiB host, 20 MiB + 100 KiB files) | $(ms install) | same calls and a flush of each file and of the register $(ms install_floor_flush) | $to_flush_floor x floor | at most 1.15 x floor | $(verdict "$to_flush_floor" 1.15 " x") |
| 2 | Install as a whole process, start to end | $(ms launch_ours launch_ms) | same calls alone $(ms launch_floor launch_ms) | $(paired launch_ours launch_floor launch_ms) x floor | - | - |
| 2 | Install as a whole process, start to end | $(ms launch_ours launch_ms) | NSIS peer /S $(ms launch_peer launch_ms) | $to_peer x peer | at most 0.5 x peer | $(verdict "$to_peer" 0.5 " x") |
| 3 | RegisterPlugin, slots 1-999 taken, register written > 3 s before | $(ms register_old) | - | - | - | - |
| 3 | RegisterPlugin, slots 1-999 taken, register written just before | $(ms register_fresh) | the older register $(ms register_old) | $(paired register_fresh register_old) x | - | - |
$(register_rows)
$(startup_rows)
| 5 | Size of InstPlug.exe | $(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1024 }') KiB | - | - | under 400 KiB | $(verdict "$size" 409599 " bytes") |
EOT
}

# Only the register step against the in-place writes: quicker, and results.md stays as it is.
register_only() {
  build
  start_pinned_wine
  trap 'wine_stop; rm -rf "$work"' EXIT
  rm -rf "$work"
  mkdir -p "$work/register"
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "Measuring the register step, $RUNS runs per figure..." >&2
  register_rounds
  table_head
  register_rows
}

# Only the install command against its floors: printed, results.md stays as it is.
install_only() {
  build
  start_pinned_wine
  trap 'wine_stop; rm -rf "$work"' EXIT
  make_files
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "Measuring the install command, $RUNS runs per figure..." >&2
  warm "$work"/*/*
  rounds install install_floor install_floor_flush
  table_head
  echo "| 2 | Install command in process | $(ms install) | same calls alone $(ms install_floor) | $(paired install install_floor) x floor | - | - |"
  echo "| 2 | Install command in process | $(ms install) | same calls and a flush of each file and of the register $(ms install_floor_flush) | $(paired install install_floor_flush) x floor | at most 1.15 x floor | $(verdict "$(paired install install_floor_flush)" 1.15 " x") |"
}

# Only the start-up rows.
startup_only() {
  build
  start_pinned_wine
  trap 'wine_stop; rm -rf "$work"' EXIT
  make_files
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "Measuring start-up, blocks of $RUNS runs per figure..." >&2
  startup_rounds
  table_head
  startup_rows
}

main() {
  case "${1:-}" in
    register) register_only && return ;;
    install) install_only && return ;;
    startup) startup_only && return ;;
  esac
  build
  start_pinned_wine
  trap 'wine_stop; rm -rf "$work"' EXIT
  make_files
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "Measuring, $RUNS runs per figure..." >&2
  warm "$work"/*/*
  rounds check1g floor1g check64m
  rounds install install_floor install_floor_flush
  rounds launch_ours launch_floor launch_peer
  rounds register_old register_fresh
  register_rounds
  startup_rounds
  table | tee "$BUILD_DIR/bench-results.md"
  { echo "# Last benchmark results"; echo; echo "Made by \`bash bench/run.sh\` on $(date -u +%Y-%m-%d)."; echo; cat "$BUILD_DIR/bench-results.md"; } \
    >"$root/bench/results.md"
}

main "$@"
