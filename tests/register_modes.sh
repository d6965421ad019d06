#!/usr/bin/env bash
# An install keeps who may read or write the register: its Unix mode, checked from the Linux side,
# stays. Wine shows a file's mode to Windows programs as access rules without the group's bits, so
# a 664 register looks like a new file (644) and may be replaced by one: it is only checked not to
# be widened.
# Usage: register_modes.sh <install_once.exe>
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/setup" "$work/host"
cp "$1" "$work/setup/install_once.exe"
printf 'MZ plugin' >"$work/setup/Kelvarix.exe"
printf '<html>help</html>' >"$work/setup/Dunmerrow.html"
printf 'MZ host' >"$work/host/zorvella.exe"
host_unix="$work/host/zorvella.exe"
host="Z:${host_unix//\//\\}"
register="$work/host/plugins.ini"

failed=0
for before in 600 640 644 660 666 664; do
  printf '[plugins]\r\nplugin1_exe=C:\\Other\\other.exe\r\n' >"$register"
  chmod "$before" "$register"
  wine "$work/setup/install_once.exe" "$host" >"$work/events" || true
  after=$(stat -c %a "$register")
  echo "register mode $before -> $after"
  if ! grep -q 'plugin2_exe=Z:' "$register" || ! grep -q 'The plugin has been installed!' "$work/events"; then
    echo "  the install did not record the plugin:"; cat "$work/events" "$register"; failed=1
  fi
  if [ $((8#$after & ~8#$before)) -ne 0 ]; then echo "  widened"; failed=1; fi
  if [ "$before" != 664 ] && [ "$after" != "$before" ]; then echo "  changed"; failed=1; fi
done
exit $failed
