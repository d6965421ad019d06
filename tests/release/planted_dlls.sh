#!/usr/bin/env bash
# No DLL planted beside the setup program is ever loaded, through a whole browse and install.
# Usage: planted_dlls.sh <InstPlug.exe> <payload folder> <planted.dll> <load_beside.exe> <drive_install.exe>
#
# Copies of a DLL that writes a marker file when loaded lie beside InstPlug.exe under the names
# that Common Controls, the file-open dialog and start-up look for. Wine is told to prefer such
# native DLLs, as Windows would. A control program without defences must load every copy, which
# proves the set-up; the setup program, driven through Browse... and Install, must load none.
set -euo pipefail
setup_exe=$1 payload=$2 planted=$3 control=$4 driver=$5

# Not planted for the setup program, because Wine 8 loads them from the program's folder where
# Windows would not: its own user32 imports version.dll, before the program's first instruction,
# and its delay-loaded imports (uxtheme's msimg32.dll) ignore SetDefaultDllDirectories.
names=(comctl32 uxtheme dwmapi cryptbase propsys profapi netutils textshaping winmm userenv oleacc apphelp
       mpr ntmarta sspicli wtsapi32 linkinfo srvcli cscapi ntshrui edputil wintypes)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
setup="$work/setup" host="$work/host"
mkdir -p "$setup" "$host"
cp "$setup_exe" "$payload/Kelvarix.exe" "$payload/Dunmerrow.html" "$control" "$setup/"
for name in "${names[@]}"; do cp "$planted" "$setup/$name.dll"; done
echo "host program stand-in" > "$host/zorvella.exe"

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
marker="$work/marker.txt"
export PLANTED_DLL_MARKER; PLANTED_DLL_MARKER=$(windows_path "$marker")
# winedbg off: a program that a planted DLL crashes must end, not wait for a debugger.
export WINEDLLOVERRIDES; WINEDLLOVERRIDES="$(IFS=,; echo "${names[*]}")=n,b;mscoree,mshtml=;winedbg.exe=d"

wine "$setup/$(basename "$control")" "${names[@]/%/.dll}" || echo "control: $? DLLs could not be loaded at all"
for name in "${names[@]}"; do
  if ! grep -qiF "\\$name.dll" "$marker" 2>/dev/null; then
    echo "control: Wine did not load the planted $name.dll, so this test would prove nothing"
    exit 1
  fi
done
echo "control: all ${#names[@]} planted DLLs were loaded by a program without defences"
rm "$marker"

driven=0
wine "$driver" "$(windows_path "$setup/$(basename "$setup_exe")")" "$(windows_path "$host/zorvella.exe")" || driven=$?
if [ -e "$marker" ]; then
  echo "setup: loaded planted DLLs:"
  cat "$marker"
  exit 1
fi
# No marker counts only when the program really went through the install.
[ "$driven" -eq 0 ] || { echo "setup: the install did not complete"; exit 1; }
for file in Kelvarix.exe Dunmerrow.html; do
  cmp "$payload/$file" "$host/plugins/$file"
done
[ -f "$host/plugins.ini" ] || { echo "setup: no plugins.ini written"; exit 1; }
echo "setup: installed, and loaded none of the planted DLLs"
