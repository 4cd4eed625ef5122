#!/usr/bin/env bash
# Tries the packages of scripts/package.sh as a musician would use them, from builds that exist.
#
#   scripts/package-test.sh deb BUILD_DIR
#     lintian -I says nothing of the .deb; dpkg installs it into a scratch
#     root whose package database holds the packages it depends on exactly as this machine has
#     them (so Depends must be met), and every library its binaries need belongs to a package
#     Depends names; the installed vel-host loads the installed Ivra.clap, Ivra.vst3 and
#     Ivra.lv2, at the package's version; dpkg -r then leaves nothing of it behind.
#   scripts/package-test.sh windows BUILD_DIR [WIN_BUILD_DIR]
#     In a Wine prefix of its own, the installer run silently puts Ivra.clap in Common
#     Files\CLAP (ASLR with high entropy and DEP on, as for vel-host.exe) and Ivra.vst3 in
#     Common Files\VST3 and registers its uninstaller; the installed
#     vel-host.exe loads both from there; the uninstaller run silently removes every file and
#     its registry entry, leaving the prefix's files and keys as they were.
set -euo pipefail
cd "$(dirname "$0")/.."

step=${1:?deb or windows}
build=$(cd "${2:?the build folder}" && pwd)
win_build=${3:-$build/win}

fail() { echo "package-test: $*" >&2; exit 1; }
export VEL_PACKAGE_PREBUILT=1

# The plug-in as an installed vel-host reports it, checked for id, parameters and version.
check_info() {
  local version=$1 plugin=$2 out
  shift 2
  out=$("$@" "$plugin" | tr -d '\r') || { echo "$out"; fail "vel-host info $plugin failed"; }
  grep -q "^Ivra $version by Kavlo" <<<"$out" || { echo "$out"; fail "$plugin is not Ivra $version"; }
  grep -q '^Parameters: 11$' <<<"$out" || { echo "$out"; fail "$plugin does not list eleven parameters"; }
  echo "package-test: loaded $plugin: Ivra $version, eleven parameters"
}

# The same for the LV2 bundle, which carries the version as LV2 does: 1.x.y is minor x, micro y.
check_lv2_info() {
  local version=$1 plugin=$2 out lv2_version
  shift 2
  lv2_version=$(cut -d. -f2,3 <<<"$version")
  out=$("$@" "$plugin") || { echo "$out"; fail "vel-host info $plugin failed"; }
  grep -q '^Ivra .*by Kavlo (LV2)$' <<<"$out" || { echo "$out"; fail "$plugin is not Ivra"; }
  grep -q "^  lv2 version   $lv2_version " <<<"$out" || { echo "$out"; fail "$plugin is not Ivra $version"; }
  grep -q '^Parameters: 11$' <<<"$out" || { echo "$out"; fail "$plugin does not list eleven parameters"; }
  grep -q ' ui:X11UI ' <<<"$out" || { echo "$out"; fail "$plugin names no X11 editor"; }
  echo "package-test: loaded $plugin: Ivra $version, eleven parameters, its editor"
}

test_deb() {
  scripts/package.sh deb "$build"
  local version deb
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  deb="$build/packages/ivra_${version}_amd64.deb"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
  [ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "the package is not for amd64"
  local contents
  contents=$(dpkg-deb -c "$deb")
  ! grep -qi demogain <<<"$contents" || fail "the demo gain is in the package"

  # Nothing at all, informational tags included: the binaries carry the distribution's hardening.
  local report
  report=$(lintian -I --fail-on error,warning,info "$deb" 2>&1 | grep -v '^running with root privileges') ||
    true
  [ -z "$report" ] || { echo "$report"; fail "lintian -I has something to say"; }
  echo "package-test: lintian -I says nothing"

  # Every library a binary needs comes from a package that Depends names.
  local depends elf lib path owner
  depends=$(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[|,]/ /g' | tr -s ' ')
  local unpacked="$build/packages/deb-files"
  rm -rf "$unpacked" && dpkg-deb -x "$deb" "$unpacked"
  for elf in usr/bin/vel-host usr/lib/clap/Ivra.clap usr/lib/vst3/Ivra.vst3/Contents/x86_64-linux/Ivra.so \
    usr/lib/lv2/Ivra.lv2/Ivra.so; do
    for lib in $(objdump -p "$unpacked/$elf" | awk '$1 == "NEEDED" { print $2 }'); do
      # awk reads to the end: a reader that stops early would fail the pipe with SIGPIPE.
      path=$(ldconfig -p | awk -v lib="$lib" '$1 == lib && /x86-64/ && !found { print $NF; found = 1 }')
      [ -n "$path" ] || fail "$elf needs $lib, which this machine lacks"
      owner=$({ dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path"; } | awk -F: 'NR == 1 { print $1 }')
      [[ " $depends " == *" $owner "* ]] || fail "$elf needs $lib of $owner, which Depends lacks"
    done
  done
  rm -rf "$unpacked"
  echo "package-test: Depends names the package of every library the binaries need"

  # A scratch root whose database has what Depends names, as installed here.
  local root="$build/packages/scratch-root" name
  rm -rf "$root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  : >"$root/var/lib/dpkg/status"
  for name in $depends; do
    dpkg-query -s "$name" >/dev/null 2>&1 || continue
    { dpkg-query -s "$name"; echo; } >>"$root/var/lib/dpkg/status"
    : >"$root/var/lib/dpkg/info/$(dpkg-query -W -f='${binary:Package}' "$name").list"
  done
  dpkg --root="$root" --log=/dev/null -i "$deb" >/dev/null || fail "dpkg -i into the scratch root failed"
  for path in usr/lib/clap/Ivra.clap usr/lib/vst3/Ivra.vst3/Contents/x86_64-linux/Ivra.so \
    usr/lib/vst3/Ivra.vst3/Contents/Resources/moduleinfo.json usr/lib/lv2/Ivra.lv2/manifest.ttl \
    usr/lib/lv2/Ivra.lv2/Ivra.ttl usr/lib/lv2/Ivra.lv2/Ivra.so usr/bin/vel-host usr/share/man/man1/vel-host.1.gz \
    usr/share/doc/ivra/README.md usr/share/doc/ivra/copyright usr/share/doc/ivra/changelog.gz; do
    [ -f "$root/$path" ] || fail "the installed package lacks /$path"
  done
  check_info "$version" "$root/usr/lib/clap/Ivra.clap" "$root/usr/bin/vel-host" info
  check_info "$version" "$root/usr/lib/vst3/Ivra.vst3" "$root/usr/bin/vel-host" info
  check_lv2_info "$version" "$root/usr/lib/lv2/Ivra.lv2" "$root/usr/bin/vel-host" info
  local page
  page=$(man -l "$root/usr/share/man/man1/vel-host.1.gz" 2>/dev/null)
  grep -q 'render-test' <<<"$page" || fail "the man page lacks the commands"

  dpkg --root="$root" --log=/dev/null -r ivra >/dev/null || fail "dpkg -r failed"
  local left
  left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
  [ -z "$left" ] || { echo "$left"; fail "dpkg -r left files behind"; }
  rm -rf "$root"
  echo "package-test: dpkg installed the package into a scratch root and removed every file it put there"
}

test_windows() {
  scripts/package.sh windows "$build" "$win_build"
  local version setup
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win_build/CMakeCache.txt")
  setup="$build/packages/Ivra-${version}-win64-setup.exe"
  # A prefix of its own, so that waiting for its programs waits for nobody else's.
  local prefix="$build/packages/wine-prefix"
  rm -rf "$prefix" "$prefix.log"
  wine() { scripts/wine-run.sh "$prefix" "$@"; }
  wine wineboot --init >/dev/null 2>&1 || fail "cannot set up a Wine prefix"
  WINEPREFIX="$prefix" wineserver -w
  local drive="$prefix/drive_c" before_files before_keys
  snapshot_files() { (cd "$drive" && find . -path './users/*/Temp' -prune -o -path './windows/temp' -prune -o -print | sort); }
  snapshot_keys() { grep -h '^\[' "$prefix/system.reg" "$prefix/user.reg" | sed 's/\] [0-9]*$/]/' | sort; }
  before_files=$(snapshot_files)
  before_keys=$(snapshot_keys)

  cp "$setup" "$drive/ivra-setup.exe"
  wine 'C:\ivra-setup.exe' /S || fail "the silent install failed"
  WINEPREFIX="$prefix" wineserver -w
  rm "$drive/ivra-setup.exe"
  local clap="$drive/Program Files/Common Files/CLAP/Ivra.clap" vst3="$drive/Program Files/Common Files/VST3/Ivra.vst3"
  local app="$drive/Program Files/Kavlo/Ivra"
  [ -f "$clap" ] || fail "the installer put no Ivra.clap in Common Files\\CLAP"
  [ -f "$vst3/Contents/x86_64-win/Ivra.vst3" ] && [ -f "$vst3/Contents/Resources/moduleinfo.json" ] \
    || fail "the installer put no whole Ivra.vst3 bundle in Common Files\\VST3"
  cmp -s "$clap" "$win_build/Ivra.clap" || fail "the installed Ivra.clap is not the build's"
  # Loaded at a random address with 64-bit entropy, its data never executable.
  local image flag headers
  for image in "$clap" "$app/vel-host.exe"; do
    headers=$(x86_64-w64-mingw32-objdump -p "$image")
    for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
      grep -q "^[[:space:]]*$flag\$" <<<"$headers" || fail "$(basename "$image") is built without $flag"
    done
  done
  echo "package-test: Ivra.clap and vel-host.exe have ASLR with high entropy and DEP"
  [ -f "$app/Uninstall.exe" ] && [ -f "$app/vel-host.exe" ] || fail "the program folder lacks vel-host.exe or Uninstall.exe"
  grep -q '^Files: nanovg/\*' "$app/COPYRIGHT.txt" || fail "the program folder lacks the notices of the works compiled in"
  grep -q '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Ivra\]' "$prefix/system.reg" \
    || fail "the installer wrote no uninstall entry"
  grep -q "\"DisplayVersion\"=\"$version\"" "$prefix/system.reg" || fail "the uninstall entry lacks the version"
  echo "package-test: the silent install put Ivra.clap and Ivra.vst3 in Common Files and registered its uninstaller"

  local installed_host='C:\Program Files\Kavlo\Ivra\vel-host.exe'
  check_info "$version" 'C:\Program Files\Common Files\CLAP\Ivra.clap' wine "$installed_host" info
  check_info "$version" 'C:\Program Files\Common Files\VST3\Ivra.vst3' wine "$installed_host" info

  # The uninstaller copies itself away to delete its own folder; waiting for the prefix's
  # programs waits for that copy too.
  wine 'C:\Program Files\Kavlo\Ivra\Uninstall.exe' /S || fail "the silent uninstall failed"
  WINEPREFIX="$prefix" wineserver -w
  local files_diff keys_diff
  files_diff=$(diff <(echo "$before_files") <(snapshot_files) || true)
  keys_diff=$(diff <(echo "$before_keys") <(snapshot_keys) || true)
  [ -z "$files_diff" ] || { echo "$files_diff"; fail "the uninstaller left files behind"; }
  [ -z "$keys_diff" ] || { echo "$keys_diff"; fail "the uninstaller left registry keys behind"; }
  rm -rf "$prefix" "$prefix.log"
  echo "package-test: the silent uninstall removed every file and registry key the installer made"
}

case "$step" in
  deb) test_deb ;;
  windows) test_windows ;;
  *) fail "unknown step $step (deb or windows)" ;;
esac
