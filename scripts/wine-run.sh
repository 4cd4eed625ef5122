#!/usr/bin/env bash
# Runs a Windows program under Wine with the settings of the tests: a prefix of our own, no
# display (unless VEL_WINE_DISPLAY names one, for the editor), no first-start dialogs, no Wine
# chatter on stderr.
#
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGS...]
#
# The cross build uses it as its emulator to run its own tools (vel-moduleinfo) at build time.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: wine-run.sh PREFIX PROGRAM [ARGS...]" >&2; exit 2; }
prefix=$1
shift
wine=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
  [ -n "$candidate" ] && [ -x "$candidate" ] && { wine=$candidate; break; }
done
[ -n "$wine" ] || { echo "wine-run: Wine (wine64) is not installed" >&2; exit 1; }
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
[ -z "${VEL_WINE_DISPLAY:-}" ] || export DISPLAY="$VEL_WINE_DISPLAY"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log" >&2; exit 1; }
  wineserver -w 2>/dev/null || true
fi
exec "$wine" "$@"
