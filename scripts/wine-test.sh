#!/usr/bin/env bash
# Cross-builds Ivra.clap, DemoGain.clap and vel-host.exe for 64-bit Windows with MinGW-w64,
# checks that Ivra's DLL exports clap_entry, and runs the Windows host under Wine: it loads the
# DLL, prints its info and renders a short generated buffer; with edit-shot it opens the editor
# under Wine on a private Xvfb and captures a frame, beside the native build's capture of the
# same setting. Fails when any step fails.
#
#   scripts/wine-test.sh [STEP] [BUILD_DIR]
#   STEP: build, info, render-test, edit-shot, view-check or all (the default); BUILD_DIR defaults to build-win.
#   With VEL_NATIVE_HOST (a native vel-host) and VEL_NATIVE_PLUGIN (a native Ivra.clap) set,
#   the Windows render-test levels must also match the native ones to within 1e-5: both
#   builds compute the same samples.
set -euo pipefail
cd "$(dirname "$0")/.."

step=${1:-all}
build=${2:-build-win}
mkdir -p "$build"
build=$(cd "$build" && pwd)

fail() { echo "wine-test: $*" >&2; exit 1; }

do_build() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "MinGW-w64 (g++-mingw-w64-x86-64-posix) is not installed"
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVEL_TESTS=OFF -DVEL_BENCH=OFF >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; fail "configure failed"; }
  cmake --build "$build" -j8 --target Ivra DemoGain vel-host vel-win32-view-check
  x86_64-w64-mingw32-objdump -p "$build/Ivra.clap" >"$build/Ivra.exports.txt"
  grep -q 'PE32+' <(x86_64-w64-mingw32-objdump -f "$build/Ivra.clap") \
    || grep -q 'pei-x86-64' <(x86_64-w64-mingw32-objdump -f "$build/Ivra.clap") || fail "Ivra.clap is not a 64-bit DLL"
  grep -Eq '^[[:space:]]*\[ *[0-9]+\] clap_entry$' "$build/Ivra.exports.txt" || fail "Ivra.clap does not export clap_entry"
  echo "wine-test: $build/Ivra.clap is a 64-bit DLL exporting clap_entry; $build/vel-host.exe built"
  prepare_prefix
}

# A console program needs no display: no X, and no first-start dialogs for Mono or Gecko.
find_wine() {
  for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return; }
  done
  fail "Wine (wine64) is not installed"
}

wine_env() {
  export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  unset DISPLAY WAYLAND_DISPLAY
}

# The first start of a prefix takes several seconds and talks on stderr; do it once, quietly,
# before any test runs a program in it.
prepare_prefix() {
  local wine
  wine=$(find_wine)
  (
    wine_env
    [ -f "$WINEPREFIX/system.reg" ] && exit 0
    "$wine" wineboot --init >"$build/wine-prefix.log" 2>&1 || { cat "$build/wine-prefix.log" >&2; exit 1; }
    wineserver -w 2>/dev/null || true
  ) || fail "cannot set up the Wine prefix"
}

run_wine() {
  local wine
  wine=$(find_wine)
  [ -f "$build/vel-host.exe" ] && [ -f "$build/Ivra.clap" ] || fail "no Windows build in $build (run the build step)"
  prepare_prefix
  (
    cd "$build"
    wine_env
    "$wine" vel-host.exe "$@"
  )
}

do_info() {
  local out
  out=$(run_wine info Ivra.clap | tr -d '\r') || { echo "$out"; fail "vel-host.exe info failed"; }
  echo "$out"
  grep -q 'com.kavlo.ivra' <<<"$out" || fail "the info lacks the plug-in id"
  grep -q '^Parameters: 11$' <<<"$out" || fail "the info does not list eleven parameters"
}

# The levels of a render-test output, one number a line: peak, rms and mean of each channel.
levels() { awk '/^(in |out) / { for (i = 1; i < NF; ++i) if ($i == "peak" || $i == "rms" || $i == "mean") print $(i + 1) }'; }

do_render_test() {
  local settings=(--frames 24000 --block 256 --set "Width=150 %" --set Mono=Bass --set "DC Filter=On" --set "Gain=-3 dB")
  local out
  rm -f "$build/render-test.state"
  out=$(run_wine render-test Ivra.clap "${settings[@]}" --save-state render-test.state | tr -d '\r') \
    || { echo "$out"; fail "vel-host.exe render-test failed"; }
  echo "$out"
  [ "$(levels <<<"$out" | wc -l)" -eq 12 ] || fail "render-test printed no levels"
  [ -s "$build/render-test.state" ] || fail "render-test saved no state"
  if [ -n "${VEL_NATIVE_HOST:-}" ]; then
    local native
    native=$("$VEL_NATIVE_HOST" render-test "${VEL_NATIVE_PLUGIN:?the native Ivra.clap}" "${settings[@]}") \
      || fail "the native render-test failed"
    paste <(levels <<<"$out") <(levels <<<"$native") | awk '
      { d = $1 - $2; if (d < 0) d = -d; if (d > 1e-5) { bad = 1; print "wine-test: Windows " $1 " but native " $2 > "/dev/stderr" } }
      END { exit bad }' || fail "the Windows build renders other levels than the native build"
    echo "wine-test: the Windows levels match the native build's"
  fi
}

# A private X server for the steps that open windows, ended with the script; prints its number.
start_xvfb() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup.sh installs it)"
  local fifo="$build/xvfb-display.$$" display
  rm -f "$fifo" && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  echo $! >"$xvfb_pid_file"
  read -r -t 20 display <"$fifo" || fail "Xvfb did not start"
  rm -f "$fifo"
  echo "$display"
}
# Each run its own server, so steps running side by side never end one another's.
xvfb_pid_file="$build/xvfb.$$.pid"
stop_xvfb() {
  [ -f "$xvfb_pid_file" ] || return 0
  kill "$(cat "$xvfb_pid_file")" 2>/dev/null || true
  rm -f "$xvfb_pid_file"
}
trap stop_xvfb EXIT

# The Win32 child view's own checks under Wine: its WGL context, clipboard text, WM_DROPFILES, keys.
do_view_check() {
  local wine display
  wine=$(find_wine)
  [ -f "$build/vel-win32-view-check.exe" ] || fail "no Windows build in $build (run the build step)"
  prepare_prefix
  display=$(start_xvfb)
  (
    cd "$build"
    wine_env
    export DISPLAY=":$display"
    "$wine" vel-win32-view-check.exe
  ) | tr -d '\r' || fail "the Win32 view checks failed"
}

# The editor of both builds at zoom 1.5, one after the other on one private X server, each
# capturing its 75th frame (the meters follow the audio thread, so frames keep coming):
# shot-windows.png and shot-native.png.
do_edit_shot() {
  local wine
  wine=$(find_wine)
  [ -n "${VEL_NATIVE_HOST:-}" ] || fail "edit-shot needs VEL_NATIVE_HOST and VEL_NATIVE_PLUGIN"
  [ -f "$build/vel-host.exe" ] || fail "no Windows build in $build (run the build step)"
  prepare_prefix
  local display
  display=$(start_xvfb)
  printf 'vel-state 1\nui.zoom=1.5\n' >"$build/shot.state"
  local settings=(--seconds 5 --load-state shot.state --set "Width=150 %" --set "Balance=L30" --set "Mono=Bass"
    --set "Gain=-6 dB")
  rm -f "$build/shot-native.png" "$build/shot-windows.png"
  (cd "$build" && DISPLAY=":$display" VEL_SHOT="$build/shot-native.png" \
    "$VEL_NATIVE_HOST" edit "${VEL_NATIVE_PLUGIN:?the native Ivra.clap}" "${settings[@]}") || fail "the native editor failed"
  (
    cd "$build"
    wine_env
    export DISPLAY=":$display" VEL_SHOT="shot-windows.png"
    "$wine" vel-host.exe edit Ivra.clap "${settings[@]}"
  ) | tr -d '\r' || fail "vel-host.exe edit failed"
  [ -s "$build/shot-native.png" ] || fail "the native editor captured no frame"
  [ -s "$build/shot-windows.png" ] || fail "the Windows editor under Wine captured no frame"
  echo "wine-test: both editors captured their 75th frame"
}

case "$step" in
  build) do_build ;;
  info) do_info ;;
  render-test) do_render_test ;;
  edit-shot) do_edit_shot ;;
  view-check) do_view_check ;;
  all) do_build; do_info; do_render_test ;;
  *) fail "unknown step $step (build, info, render-test, edit-shot, view-check or all)" ;;
esac
