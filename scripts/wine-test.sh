#!/usr/bin/env bash
# Cross-builds Ivra.clap, the Ivra.vst3 bundle, DemoGain.clap and vel-host.exe for 64-bit
# Windows with MinGW-w64, checks that Ivra's DLL exports exactly clap_entry and the VST3 entry
# points and needs no DLL that a plain Windows lacks, and runs under Wine: our VST3 declarations
# against the SDK headers, and the Windows host loading the DLL as CLAP and the bundle as VST3,
# printing their info and rendering a short generated buffer; with edit-shot it opens the editor
# under Wine on a private Xvfb and captures a frame, beside the native build's capture of the
# same setting. Fails when any step fails.
#
#   scripts/wine-test.sh [STEP] [BUILD_DIR]
#   STEP: build, info, render-test, vst3-abi, edit-shot, edit-reopen, view-check or all (the default);
#   BUILD_DIR defaults to build-win.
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

# System DLLs every Windows installation has; the plug-in may import nothing else.
readonly kSystemDlls="advapi32.dll bcrypt.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll opengl32.dll
  shell32.dll user32.dll"

do_build() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "MinGW-w64 (g++-mingw-w64-x86-64-posix) is not installed"
  prepare_prefix
  # The build runs its own Windows tool (vel-moduleinfo, for the bundle) through Wine.
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVEL_TESTS=OFF -DVEL_BENCH=OFF "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/scripts/wine-run.sh;$build/wine-prefix" \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; fail "configure failed"; }
  cmake --build "$build" -j6 --target Ivra DemoGain vel-host Ivra_vst3 vel-win32-view-check
  # vel-moduleinfo ran under Wine without a display; its server must be gone before a program
  # that opens windows starts.
  WINEPREFIX="$build/wine-prefix" wineserver -w 2>/dev/null || true
  x86_64-w64-mingw32-objdump -p "$build/Ivra.clap" >"$build/Ivra.exports.txt"
  grep -q 'PE32+' <(x86_64-w64-mingw32-objdump -f "$build/Ivra.clap") \
    || grep -q 'pei-x86-64' <(x86_64-w64-mingw32-objdump -f "$build/Ivra.clap") || fail "Ivra.clap is not a 64-bit DLL"
  local exports
  exports=$(sed -n 's/^[[:space:]]*\[ *[0-9]*\] \([A-Za-z_][A-Za-z0-9_]*\)$/\1/p' "$build/Ivra.exports.txt" | sort | tr '\n' ' ')
  [ "$exports" = "ExitDll GetPluginFactory InitDll clap_entry " ] \
    || fail "Ivra.clap exports \"$exports\" instead of exactly clap_entry, GetPluginFactory, InitDll and ExitDll"
  local dll
  for dll in $(sed -n 's/^[[:space:]]*DLL Name: //p' "$build/Ivra.exports.txt" | tr 'A-Z' 'a-z'); do
    grep -qw -- "$dll" <<<"$kSystemDlls" || fail "Ivra.clap needs $dll, which a plain Windows does not have"
  done
  local bundle="$build/Ivra.vst3/Contents"
  cmp -s "$build/Ivra.clap" "$bundle/x86_64-win/Ivra.vst3" || fail "the bundle does not hold the DLL of Ivra.clap"
  grep -q '"Category": "Audio Module Class"' "$bundle/Resources/moduleinfo.json" || fail "the bundle's moduleinfo.json lacks the class"
  echo "wine-test: $build/Ivra.clap is a 64-bit DLL exporting exactly $exports and importing only system DLLs;"
  echo "wine-test: $build/Ivra.vst3 holds it with its moduleinfo.json; $build/vel-host.exe built"
  local sdk=/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK
  if [ -f "$sdk/pluginterfaces/base/funknown.h" ]; then
    x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -w -I. -isystem "$sdk" -static \
      tests/vst3/abi_check_main.cpp tests/vst3/our_abi.cpp tests/vst3/reference_abi.cpp -o "$build/vst3_abi_check.exe"
  fi
}

# The first start of a prefix takes several seconds and talks on stderr; do it once, quietly,
# before any test runs a program in it (wine-run.sh sets the prefix up on first use).
# Nothing is started in a prefix that exists: a Wine server left running without a display
# would keep the next program, which has one, from opening windows.
prepare_prefix() {
  [ -f "$build/wine-prefix/system.reg" ] && return 0
  mkdir -p "$build"
  scripts/wine-run.sh "$build/wine-prefix" wineboot --init >/dev/null 2>&1 || fail "cannot set up the Wine prefix"
  WINEPREFIX="$build/wine-prefix" wineserver -w 2>/dev/null || true
}

run_wine() {
  [ -f "$build/vel-host.exe" ] && [ -f "$build/Ivra.clap" ] || fail "no Windows build in $build (run the build step)"
  (cd "$build" && "$OLDPWD/scripts/wine-run.sh" "$build/wine-prefix" vel-host.exe "$@")
}

do_info() {
  local out
  out=$(run_wine info Ivra.clap | tr -d '\r') || { echo "$out"; fail "vel-host.exe info failed"; }
  echo "$out"
  grep -q 'com.kavlo.ivra' <<<"$out" || fail "the info lacks the plug-in id"
  grep -q '^Parameters: 11$' <<<"$out" || fail "the info does not list eleven parameters"
  out=$(run_wine info Ivra.vst3 | tr -d '\r') || { echo "$out"; fail "vel-host.exe info Ivra.vst3 failed"; }
  echo "$out"
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  grep -q "^Ivra $version by Kavlo (VST3)\$" <<<"$out" || fail "the VST3 info lacks the class"
  grep -q 'class id      4ED758BCADC167140619AF96D4F426BE' <<<"$out" || fail "the VST3 class id differs from Linux's"
  grep -q '^Parameters: 11$' <<<"$out" || fail "the VST3 info does not list eleven parameters"
}

do_vst3_abi() {
  [ -f "$build/vst3_abi_check.exe" ] || fail "no vst3_abi_check.exe in $build (the VST3 SDK headers were missing at build time)"
  local out
  out=$(cd "$build" && "$OLDPWD/scripts/wine-run.sh" "$build/wine-prefix" vst3_abi_check.exe | tr -d '\r') \
    || { echo "$out"; fail "our VST3 declarations differ from the SDK's on Windows"; }
  echo "$out"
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
  local vst3
  vst3=$(run_wine render-test Ivra.vst3 "${settings[@]}" | tr -d '\r') || { echo "$vst3"; fail "vel-host.exe render-test Ivra.vst3 failed"; }
  echo "$vst3"
  [ "$(levels <<<"$vst3")" = "$(levels <<<"$out")" ] || fail "the Windows bundle renders other levels than the Windows Ivra.clap"
  echo "wine-test: the Windows bundle renders the levels of the Windows Ivra.clap"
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
# Wine's processes of one prefix share one server, and its desktop keeps the display (or none)
# of the program that started it: a server left running would keep the next step's program
# from opening windows on its own display. Every step ends its server before it ends; the
# tests take turns in the prefix, so nothing else is running in it.
end_wine_server() {
  [ -f "$build/wine-prefix/system.reg" ] || return 0
  WINEPREFIX="$build/wine-prefix" wineserver -k 2>/dev/null || true
  WINEPREFIX="$build/wine-prefix" wineserver -w 2>/dev/null || true
}
trap 'end_wine_server; stop_xvfb' EXIT

# The Win32 child view's own checks under Wine: its WGL context, clipboard text, WM_DROPFILES, keys.
do_view_check() {
  local display
  [ -f "$build/vel-win32-view-check.exe" ] || fail "no Windows build in $build (run the build step)"
  prepare_prefix
  display=$(start_xvfb)
  (cd "$build" && VEL_WINE_DISPLAY=":$display" "$OLDPWD/scripts/wine-run.sh" "$build/wine-prefix" vel-win32-view-check.exe) \
    | tr -d '\r' || fail "the Win32 view checks failed"
}

# The editor of both builds at zoom 1.5, one after the other on one private X server, each
# capturing its 75th frame (the meters follow the audio thread, so frames keep coming):
# shot-windows.png and shot-native.png. vel-host keeps each editor open until its capture is
# written, however long a busy machine takes to draw 75 frames.
do_edit_shot() {
  [ -n "${VEL_NATIVE_HOST:-}" ] || fail "edit-shot needs VEL_NATIVE_HOST and VEL_NATIVE_PLUGIN"
  [ -f "$build/vel-host.exe" ] || fail "no Windows build in $build (run the build step)"
  prepare_prefix
  local display
  display=$(start_xvfb)
  printf 'vel-state 1\nui.zoom=1.5\n' >"$build/shot.state"
  local settings=(--seconds 1 --load-state shot.state --set "Width=150 %" --set "Balance=L30" --set "Mono=Bass"
    --set "Gain=-6 dB")
  rm -f "$build/shot-native.png" "$build/shot-windows.png" "$build/shot-windows-vst3.png"
  (cd "$build" && DISPLAY=":$display" VEL_SHOT="$build/shot-native.png" \
    "$VEL_NATIVE_HOST" edit "${VEL_NATIVE_PLUGIN:?the native Ivra.clap}" "${settings[@]}") || fail "the native editor failed"
  (cd "$build" && VEL_WINE_DISPLAY=":$display" VEL_SHOT="shot-windows.png" \
    "$OLDPWD/scripts/wine-run.sh" "$build/wine-prefix" vel-host.exe edit Ivra.clap "${settings[@]}") | tr -d '\r' \
    || fail "vel-host.exe edit failed"
  # The same editor through the VST3 view, its timer one of the module's own window.
  (cd "$build" && VEL_WINE_DISPLAY=":$display" VEL_SHOT="shot-windows-vst3.png" \
    "$OLDPWD/scripts/wine-run.sh" "$build/wine-prefix" vel-host.exe edit Ivra.vst3 "${settings[@]}") | tr -d '\r' \
    || fail "vel-host.exe edit Ivra.vst3 failed"
  [ -s "$build/shot-native.png" ] || fail "the native editor captured no frame"
  [ -s "$build/shot-windows.png" ] || fail "the Windows editor under Wine captured no frame"
  [ -s "$build/shot-windows-vst3.png" ] || fail "the Windows VST3 editor under Wine captured no frame"
  echo "wine-test: the three editors captured their 75th frame"
}

# The VST3 editor opened and closed 70 times in one process, then open until it has drawn its
# 75th frame: the module's timers must be as good at the last opening as at the first.
do_edit_reopen() {
  [ -f "$build/vel-host.exe" ] || fail "no Windows build in $build (run the build step)"
  prepare_prefix
  local display
  display=$(start_xvfb)
  rm -f "$build/shot-reopen.png"
  (cd "$build" && VEL_WINE_DISPLAY=":$display" VEL_SHOT="shot-reopen.png" \
    "$OLDPWD/scripts/wine-run.sh" "$build/wine-prefix" vel-host.exe edit Ivra.vst3 --reopen 70 --seconds 1) | tr -d '\r' \
    || fail "vel-host.exe edit Ivra.vst3 --reopen 70 failed"
  [ -s "$build/shot-reopen.png" ] || fail "the VST3 editor opened for the 71st time captured no frame"
  echo "wine-test: the VST3 editor still ticks and draws at its 71st opening"
}

case "$step" in
  build) do_build ;;
  info) do_info ;;
  render-test) do_render_test ;;
  vst3-abi) do_vst3_abi ;;
  edit-shot) do_edit_shot ;;
  edit-reopen) do_edit_reopen ;;
  view-check) do_view_check ;;
  all) do_build; do_info; do_render_test; do_vst3_abi ;;
  *) fail "unknown step $step (build, info, render-test, vst3-abi, edit-shot, edit-reopen, view-check or all)" ;;
esac
