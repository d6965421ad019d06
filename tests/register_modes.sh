#!/usr/bin/env bash
# An install keeps who may read or write the register, checked from the Linux side under both
# usual umasks. Wine shows a Windows program the owner's and the others' permissions of a file,
# never the group's bits or the group (a 644 and a 664 file look the same). Where a new file would
# show other permissions than the register, the register is written in place and keeps its mode,
# group and extended attributes exactly; where it would show the same, the register is replaced by
# a new file, which keeps the owner's and the others' permissions, and whose group bits and group
# are those of any new file (the umask's, the user's group): those are printed, not asserted.
# Usage: register_modes.sh <install_once.exe> <facts.sh>
set -euo pipefail
# shellcheck source=/dev/null
. "$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/setup" "$work/host"
cp "$1" "$work/setup/install_once.exe"
for name in "${PLUGIN_FILES[@]}"; do printf 'plugin file %s' "$name" >"$work/setup/$name"; done
printf 'MZ host' >"$work/host/zorvella.exe"
host_unix="$work/host/zorvella.exe"
host="Z:${host_unix//\//\\}"
register="$work/host/$REGISTER_FILE"
# A group that the register is given and that a new file does not get.
group=$(getent group users >/dev/null && echo users || echo nogroup)

# What Wine shows of a mode: the owner's and the others' read and write bits.
shown() { echo $(( 8#$1 & 8#606 )); }

failed=0
for mask in 022 002; do
  new=$(printf '%o' $(( 8#666 & ~8#$mask )))
  for before in 600 640 644 660 664 666; do
    printf '[%s]\r\nplugin1_exe=C:\\Other\\other.exe\r\n' "$REGISTER_SECTION" >"$register"
    chmod "$before" "$register"
    chgrp "$group" "$register"
    xattr=none
    if setfattr -n user.kept -v yes "$register" 2>/dev/null; then xattr=yes; fi
    (umask "$mask"; wine "$work/setup/install_once.exe" "$host" >"$work/events") || true
    after=$(stat -c %a "$register")
    after_group=$(stat -c %G "$register")
    kept_xattr=$(getfattr --only-values -n user.kept "$register" 2>/dev/null || echo none)
    echo "umask $mask: register $before $group -> $after $after_group (extended attribute: $kept_xattr)"
    if ! grep -q 'plugin2_exe=Z:' "$register" || ! grep -qF "$INSTALLED_MESSAGE" "$work/events"; then
      echo "  the install did not record the plugin:"; cat "$work/events" "$register"; failed=1
    fi
    if [ "$(shown "$after")" != "$(shown "$before")" ]; then
      echo "  the owner's or the others' permissions changed"; failed=1
    fi
    if [ "$(shown "$before")" != "$(shown "$new")" ] && [ "$after $after_group $kept_xattr" != "$before $group $xattr" ]; then
      echo "  a new file would show other permissions, yet the register was not kept as it was"; failed=1
    fi
  done
done
exit $failed
