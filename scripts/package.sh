#!/usr/bin/env bash
# Makes what a musician installs, from the builds the README describes: the Debian package
# ivra_VERSION_amd64.deb (Ivra.clap in /usr/lib/clap, Ivra.vst3 in /usr/lib/vst3, Ivra.lv2 in
# /usr/lib/lv2, vel-host in /usr/bin with its man page) and the Windows installer Ivra-VERSION-win64-setup.exe (made
# with makensis from the MinGW-w64 build), both in BUILD_DIR/packages. VERSION is the project's
# one version number (project() in CMakeLists.txt).
#
#   scripts/package.sh [deb|windows|all] [BUILD_DIR] [WIN_BUILD_DIR]
#   BUILD_DIR defaults to build, WIN_BUILD_DIR to BUILD_DIR/win (where the tests cross-build).
#   The builds are brought up to date first (configured when missing); with
#   VEL_PACKAGE_PREBUILT=1 (the tests) they are taken as they are.
set -euo pipefail
cd "$(dirname "$0")/.."

step=${1:-all}
build=${2:-build}
win_build=${3:-$build/win}
mkdir -p "$build/packages"
build=$(cd "$build" && pwd)

fail() { echo "package: $*" >&2; exit 1; }

# The version the native build was configured with.
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

bring_up_to_date() {
  [ "${VEL_PACKAGE_PREBUILT:-0}" = 1 ] && return 0
  case "$1" in
    native)
      [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
      cmake --build "$build" -j"${VEL_JOBS:-$(nproc)}" --target Ivra Ivra_vst3 Ivra_lv2 vel-host ;;
    windows)
      scripts/wine-test.sh build "$win_build" ;;
  esac
}

# The Depends line of binaries, as dpkg-shlibdeps computes it from their libraries' packages.
shlib_depends() {
  local work
  work=$(mktemp -d)
  mkdir -p "$work/debian"
  printf 'Source: ivra\n\nPackage: ivra\nArchitecture: amd64\n' >"$work/debian/control"
  (cd "$work" && dpkg-shlibdeps -O "$@") | sed -n 's/^shlibs:Depends=//p'
  rm -rf "$work"
}

# One paragraph of an installed package's copyright file: the one whose first line is `first`
# (its Files: or License: line), to the blank line after it.
paragraph_of() { awk -v first="$2" '$0 == first { on = 1 } on && /^$/ { exit } on' "$1"; }

# The same paragraph, for the files of ours it covers: its Files: line becomes `files`.
files_paragraph() {
  echo
  echo "Files: $3"
  paragraph_of "$1" "$2" | tail -n +2
}

# A font's copyright line and licence text as its npm package ships them, as a paragraph.
font_paragraph() {
  local notice="node_modules/@expo-google-fonts/$1/LICENSE_FONT"
  echo
  echo "Files: fonts/$1/*"
  echo "Copyright: $(sed -n '1s/^Copyright[^0-9]*//p' "$notice")"
  echo "License: OFL-1.1"
}

# The copyright file: ours, then the works of others compiled in, each in the words of the
# package it came from, so that nothing here restates another project's notice.
write_copyright() {
  local dpf=/usr/share/doc/dpf-source/copyright stb=/usr/share/doc/libstb-dev/copyright
  local mono=/usr/share/doc/fonts-jetbrains-mono/copyright
  local f
  for f in "$dpf" "$stb" "$mono" node_modules/@expo-google-fonts/space-grotesk/LICENSE_FONT \
    node_modules/@expo-google-fonts/ibm-plex-sans/LICENSE_FONT; do
    [ -f "$f" ] || fail "$f is missing (scripts/setup.sh installs what the build uses)"
  done
  cat packaging/deb/copyright
  files_paragraph "$dpf" "Files: dpf/dgl/src/nanovg/*" "nanovg/*"
  files_paragraph "$stb" "Files: *" "stb/*"
  files_paragraph "$mono" "Files: *" "fonts/jetbrains-mono/*"
  font_paragraph space-grotesk
  font_paragraph ibm-plex-sans
  echo
  paragraph_of "$dpf" "License: ZLIB"
  echo
  paragraph_of "$stb" "License: public-domain"
  echo
  paragraph_of "$stb" "License: Expat"
  echo
  echo "License: OFL-1.1"
  sed -n '/^SIL OPEN FONT LICENSE/,$p' node_modules/@expo-google-fonts/space-grotesk/LICENSE_FONT \
    | sed -e 's/[[:space:]]*$//' -e 's/^$/./' -e 's/^/ /'
}

make_deb() {
  bring_up_to_date native
  local version stage out
  version=$(project_version "$build")
  [ -n "$version" ] || fail "no project version in $build/CMakeCache.txt (configure $build first)"
  for f in Ivra.clap vel-host Ivra.vst3/Contents/x86_64-linux/Ivra.so Ivra.vst3/Contents/Resources/moduleinfo.json \
    Ivra.lv2/manifest.ttl Ivra.lv2/Ivra.ttl Ivra.lv2/Ivra.so; do
    [ -e "$build/$f" ] || fail "$build/$f is missing (build $build first)"
  done
  out="$build/packages"
  stage="$out/deb-root"
  rm -rf "$stage"
  mkdir -p "$stage/DEBIAN" "$stage/usr/lib/clap" "$stage/usr/lib/vst3" "$stage/usr/lib/lv2" "$stage/usr/bin" \
    "$stage/usr/share/man/man1" "$stage/usr/share/doc/ivra"
  install -m 0644 "$build/Ivra.clap" "$stage/usr/lib/clap/Ivra.clap"
  cp -r "$build/Ivra.vst3" "$stage/usr/lib/vst3/Ivra.vst3"
  cp -r "$build/Ivra.lv2" "$stage/usr/lib/lv2/Ivra.lv2"
  install -m 0755 "$build/vel-host" "$stage/usr/bin/vel-host"
  # Stripped as Debian's own packages are: symbols for shared objects, comments and notes.
  local so
  while IFS= read -r so; do
    chmod 0644 "$so"
    strip --remove-section=.comment --remove-section=.note --strip-unneeded "$so"
  done < <(find "$stage/usr/lib" -type f \( -name '*.clap' -o -name '*.so' \))
  strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/vel-host"
  find "$stage/usr/lib/vst3" -type d -exec chmod 0755 {} + && find "$stage/usr/lib/vst3" -type f -name '*.json' -exec chmod 0644 {} +
  find "$stage/usr/lib/lv2" -type d -exec chmod 0755 {} + && find "$stage/usr/lib/lv2" -type f -name '*.ttl' -exec chmod 0644 {} +

  # The man page from the program's own --help, dated like the changelog.
  # One date for the man page, the changelog and every file's time: the last commit's, so that
  # the same commit makes the same package.
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
  local date_rfc date_day
  date_rfc=$(date -u -R -d "@$SOURCE_DATE_EPOCH")
  date_day=$(date -u -d "$date_rfc" +%Y-%m-%d)
  "$build/vel-host" --help | awk -v version="$version" -v date="$date_day" -f scripts/help-to-man.awk \
    | gzip -9n >"$stage/usr/share/man/man1/vel-host.1.gz"

  install -m 0644 README.md "$stage/usr/share/doc/ivra/README.md"
  write_copyright >"$stage/usr/share/doc/ivra/copyright"
  chmod 0644 "$stage/usr/share/doc/ivra/copyright"
  printf 'ivra (%s) stable; urgency=medium\n\n  * Ivra %s.\n\n -- Kavlo <support@kavlo.com>  %s\n' \
    "$version" "$version" "$date_rfc" | gzip -9n >"$stage/usr/share/doc/ivra/changelog.gz"
  chmod 0644 "$stage/usr/share/man/man1/vel-host.1.gz" "$stage/usr/share/doc/ivra/changelog.gz"

  local depends size
  depends=$(shlib_depends -e"$stage/usr/lib/clap/Ivra.clap" -e"$stage/usr/lib/vst3/Ivra.vst3/Contents/x86_64-linux/Ivra.so" \
    -e"$stage/usr/lib/lv2/Ivra.lv2/Ivra.so" -e"$stage/usr/bin/vel-host")
  [ -n "$depends" ] || fail "dpkg-shlibdeps found no libraries"
  size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
  sed -e "s/@VERSION@/$version/" -e "s/@DEPENDS@/$depends/" -e "s/@SIZE@/$size/" packaging/deb/control.in \
    >"$stage/DEBIAN/control"
  (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
  chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
  find "$stage" -type d -exec chmod 0755 {} +

  local deb="$out/ivra_${version}_amd64.deb"
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
  rm -rf "$stage"
  echo "package: $deb"
}

make_windows() {
  bring_up_to_date windows
  command -v makensis >/dev/null || fail "makensis (nsis) is not installed (scripts/setup.sh installs it)"
  local version out
  [ -f "$win_build/CMakeCache.txt" ] || fail "no Windows build in $win_build (run scripts/wine-test.sh build $win_build)"
  version=$(project_version "$win_build")
  for f in Ivra.clap vel-host.exe Ivra.vst3/Contents/x86_64-win/Ivra.vst3 Ivra.vst3/Contents/Resources/moduleinfo.json; do
    [ -e "$win_build/$f" ] || fail "$win_build/$f is missing (run scripts/wine-test.sh build $win_build)"
  done
  out="$build/packages"
  mkdir -p "$out"
  local setup="$out/Ivra-${version}-win64-setup.exe"
  # The same notices as the Debian package's, with Windows line ends.
  write_copyright | sed 's/$/\r/' >"$out/COPYRIGHT.txt"
  makensis -V2 -NOCD "-DVERSION=$version" "-DWIN_BUILD=$(cd "$win_build" && pwd)" "-DSOURCE=$PWD" "-DOUTFILE=$setup" \
    "-DCOPYRIGHT=$(cd "$out" && pwd)/COPYRIGHT.txt" \
    packaging/windows/ivra.nsi
  echo "package: $setup"
}

case "$step" in
  deb) make_deb ;;
  windows) make_windows ;;
  all) make_deb; make_windows ;;
  *) fail "unknown step $step (deb, windows or all)" ;;
esac
