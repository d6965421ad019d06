#!/usr/bin/env bash
# Runs a test program under Wine as an unprivileged user, with a Wine prefix of that user's own.
# As root Wine passes every permission check, so access-denied cases need another user: root runs
# the program as uid/gid 65534 (setpriv); anyone else is unprivileged already and runs it as is.
#
# Usage: unprivileged.sh run AREA FACTS [--copy FILE]... EXE [ARGS...]
#            run EXE (a copy of it in AREA/bin, beside copies of the FILEs) as that user; FACTS is
#            the build's facts.sh, which names the register
#        unprivileged.sh remove AREA
#            remove AREA
#
# AREA is a folder of its own under /tmp, so the user can reach it whatever the permissions of the
# build folder. It holds the user's home and prefix (made on first use, about 8 s), the copied
# program, and the locked host folder: a host program in a folder the user cannot write to, made
# from the Linux side because Wine ignores the read-only attribute of folders. Its Windows path
# is handed to the program in INSTPLUG_LOCKED_HOST; that of a folder of the same kind holding a
# register the user may write, in INSTPLUG_LOCKED_REGISTER_FOLDER; that of a register folder with
# another user's lock file in it, in INSTPLUG_STALE_LOCK_FOLDER; and the Unix path of a folder the
# user may not enter, in INSTPLUG_CLOSED_FOLDER.
#
# Each run has an X display of its own and its own wineserver, both ended with it. Sharing the
# caller's display, the two users' Wine desktops got in each other's way: root's programs started
# afterwards took 20 s to end and their windows no longer turned up.
set -euo pipefail

command=$1 area=$2
shift 2
uid=65534

if [ "$(id -u)" -eq 0 ]; then
  switch=(setpriv "--reuid=$uid" "--regid=$uid" --clear-groups)
  owner=$uid:$uid
else
  switch=()
  owner=$(id -u):$(id -g)
fi

mapfile -t wine_settings < <(grep -E '^[A-Z_]+=' "$(dirname "$0")/../scripts/wine.env")

# Runs a command as that user with only what Wine needs: nothing of the caller's display or Wine.
as_user() {
  env -i PATH=/usr/bin:/bin HOME="$area/home" WINEPREFIX="$area/prefix" "${wine_settings[@]}" "${switch[@]}" "$@"
}

prepare() {
  # Not the prefix's system.reg as the mark: the wineserver writes that only when it ends.
  if [ ! -f "$area/ready" ]; then
    rm -rf "$area"
    mkdir -p "$area/home" "$area/bin"
    chown -R "$owner" "$area"
    as_user wineboot -i >/dev/null 2>&1
    # A crash ends with a backtrace, not with a dialog nobody closes (see scripts/wine-env.sh).
    as_user wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # Its wineserver must not outlive it: the next one starts on the run's own display.
    as_user wineserver -k 2>/dev/null || true
    touch "$area/ready"
  fi

  local locked="$area/locked/Zorvella"
  chmod -R u+w "$area/locked" 2>/dev/null || true
  rm -rf "$area/locked"
  mkdir -p "$locked"
  printf 'MZ stand-in for the host program' >"$locked/zorvella.exe"
  chmod 0755 "$area/locked"
  chmod 0644 "$locked/zorvella.exe"
  # Readable and searchable, not writable: a host installed by someone else.
  chmod 0555 "$locked"
  [ "$(id -u)" -ne 0 ] || chown -R 0:0 "$area/locked"

  # A folder that takes no new file, holding a register that the user may write.
  local register="$area/locked/Register"
  mkdir -p "$register"
  printf '[%s]\r\nplugin1_exe=C:\\Other\\other.exe\r\n' "$REGISTER_SECTION" >"$register/$REGISTER_FILE"
  chmod 0644 "$register/$REGISTER_FILE"
  chown "$owner" "$register/$REGISTER_FILE"
  chmod 0555 "$register"

  # A folder this user may not enter: a lock name that leads into it refuses every open and even
  # its attributes, as a lock whose holder is letting go does on Windows (delete pending).
  local closed="$area/locked/Closed"
  mkdir -p "$closed"
  printf 'lock' >"$closed/lock"
  chmod 0000 "$closed"

  # A register folder of the user's holding another user's lock file, which this user may not
  # open: left by a power cut, say.
  local stale="$area/locked/Stale"
  mkdir -p "$stale"
  printf '[%s]\r\nplugin1_exe=C:\\Other\\other.exe\r\n' "$REGISTER_SECTION" >"$stale/$REGISTER_FILE"
  printf 'another user' >"$stale/$REGISTER_FILE.instplug.lock"
  chmod 0000 "$stale/$REGISTER_FILE.instplug.lock"
  chown "$owner" "$stale" "$stale/$REGISTER_FILE"
}

case $command in
run)
  # shellcheck source=/dev/null # made by the build
  . "$1"
  shift
  files=()
  while [ "$1" = --copy ]; do
    files+=("$2")
    shift 2
  done
  exe=$1
  shift
  # Listing the tests needs no other user and no prefix of its own.
  for arg in "$@"; do
    if [ "$arg" = --gtest_list_tests ]; then exec wine "$exe" "$@"; fi
  done
  prepare
  for file in "$exe" "${files[@]}"; do
    cp "$file" "$area/bin/"
    chown "$owner" "$area/bin/$(basename "$file")"
  done
  locked_folder="$area/locked/Zorvella/"
  locked_windows="Z:${locked_folder//\//\\}"
  register_folder="$area/locked/Register/"
  register_windows="Z:${register_folder//\//\\}"
  stale_folder="$area/locked/Stale/"
  stale_windows="Z:${stale_folder//\//\\}"
  cd "$area/bin"
  # shellcheck disable=SC2016 # the inner shell expands them
  as_user env INSTPLUG_LOCKED_HOST="$locked_windows" INSTPLUG_LOCKED_REGISTER_FOLDER="$register_windows" \
    INSTPLUG_CLOSED_FOLDER="$area/locked/Closed" INSTPLUG_STALE_LOCK_FOLDER="$stale_windows" xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    wine "$@"
    status=$?
    wineserver -k 2>/dev/null
    exit $status' run "$area/bin/$(basename "$exe")" "$@"
  ;;
remove)
  chmod -R u+w "$area" 2>/dev/null || true
  rm -rf "$area"
  ;;
*)
  echo "unknown command $command" >&2
  exit 2
  ;;
esac
