# shellcheck shell=bash
# Sourced by the other scripts: a private, quiet Wine prefix inside the build folder, so that
# nothing here touches the user's own Wine set-up. Expects BUILD_DIR to be set.
export WINEPREFIX="$BUILD_DIR/wineprefix"
mapfile -t wine_settings < <(grep -E '^[A-Z_]+=' "$(dirname "${BASH_SOURCE[0]}")/wine.env")
export "${wine_settings[@]}"

# Creates the prefix on first use and keeps one wineserver running until wine_stop, so that each
# program started meanwhile comes up in milliseconds.
wine_start() {
  mkdir -p "$WINEPREFIX"
  wineserver -p 2>/dev/null || true
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  # Without a window manager Wine must draw the window frames itself.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # A program that crashes under test ends with a backtrace instead of a crash dialog that nobody
  # can close: the dialog's debugger holds the test's output open, so the test would hang.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine_add_own_fonts
  # Wine closes its desktop soon after the last program using it ends, and opening it again took up
  # to 10 s, in a new prefix with windows that never turned up: one program keeps it open.
  local keeper="$BUILD_DIR/tests/desktop_keeper.exe"
  if [ -f "$keeper" ]; then wine "$keeper" >/dev/null 2>&1 & fi
}

# This Wine looks for fonts only in C:\windows\Fonts, which a new prefix leaves empty, and in
# fontconfig's folders, never in the folder of its own fonts (package fonts-wine). Without them
# the caption's close box, a Marlett glyph, shows as the letter "r", and the dialog fonts (Tahoma,
# MS Sans Serif) are replaced by whatever fontconfig offers.
wine_add_own_fonts() {
  wine reg add 'HKCU\Software\Wine\Fonts' /v Path /d 'Z:\usr\share\wine\fonts' /f >/dev/null 2>&1
}

wine_stop() {
  wineserver -k 2>/dev/null || true
}
