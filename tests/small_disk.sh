#!/usr/bin/env bash
# Runs a test program with a small disk of its own: a 1 MiB tmpfs, mounted from the Linux side
# (Wine cannot) and always unmounted afterwards. Its Windows path goes to the program in
# INSTPLUG_SMALL_DISK. Only root can mount: anyone else runs the program without it, and the
# tests that need it say that they were skipped. As root a failed mount fails the run, so CI never
# skips them.
# Usage: small_disk.sh COMMAND... (the test program and its arguments last)
set -euo pipefail

for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then exec "$@"; fi
done

if [ "$(id -u)" -ne 0 ]; then
  echo "small_disk.sh: not root, so no small disk is mounted"
  exec "$@"
fi
disk=$(mktemp -d /tmp/instplug-small-disk-XXXXXX)
cleanup() {
  umount "$disk" 2>/dev/null || true
  rmdir "$disk"
}
trap cleanup EXIT
mount -t tmpfs -o size=1m,mode=0755 tmpfs "$disk"
disk_folder="$disk/"
INSTPLUG_SMALL_DISK="Z:${disk_folder//\//\\}" "$@"
