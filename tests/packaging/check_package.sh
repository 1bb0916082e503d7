#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Environment (set by CTest): CPACK, CPACK_CONFIG, BUILT_TOOL, HAVE_WINDOW (1 or 0), APP_ID,
# SOURCE_DIR, BUILT_METAINFO.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
for tool in dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli groff gzip lintian; do need "$tool"; done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
# appstreamcli and friends keep caches under HOME; parallel runs must not share them.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"

if ! "$CPACK" --config "$CPACK_CONFIG" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack -G DEB" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb, got: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "package: $(basename "$deb"), Depends: $depends"

# Debian's own checks find nothing to report: no error, no warning (its notes are not counted).
tags=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
[ -z "$tags" ] || fail "lintian: $tags"
# The licences of all it holds, the compiled-in faces' too, machine-readable; and a changelog.
copyright=$root/usr/share/doc/vorlix/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "usr/share/doc/vorlix/copyright is not a machine-readable copyright file"
for licence in GPL-3+ OFL-1.1; do grep -q "^License: $licence\$" "$copyright" || fail "copyright names no $licence"; done
[ "$(gzip -dc "$root/usr/share/doc/vorlix/changelog.gz" | sed -n '1s/^vorlix (\([^)]*\)).*/\1/p')" = "$version" ] ||
  fail "the changelog's first entry is not version $version"

# dpkg-shlibdeps ran: the C++ runtime is declared, and the window's libraries when it is in.
wanted=(libc6 libstdc++6)
[ "$HAVE_WINDOW" = 1 ] && wanted+=(libqt6widgets6 libqscintilla2-qt6 libqt6svg6 libqt6printsupport6)
for dep in "${wanted[@]}"; do
  [[ ", $depends" == *", $dep"* ]] || fail "Depends lacks $dep"
done
# The window brings its faces along: no font package is needed beside it.
[[ "$depends, $recommends" != *fonts-* ]] || fail "the package asks for a font package: Depends '$depends', Recommends '$recommends'"

# Every installed program finds all of its libraries on this system.
programs=(vorlix-header)
[ "$HAVE_WINDOW" = 1 ] && programs+=(vorlix)
for program in "${programs[@]}"; do
  binary=$root/usr/bin/$program
  if [ ! -x "$binary" ]; then fail "usr/bin/$program is not installed"; continue; fi
  if ldd "$binary" | grep -q 'not found'; then fail "$program: $(ldd "$binary" | grep 'not found')"; fi
  page=$root/usr/share/man/man1/$program.1.gz
  if [ ! -f "$page" ]; then fail "no manual page for $program"; continue; fi
  warnings=$(gzip -dc "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1) || true
  [ -z "$warnings" ] || fail "$program.1: $warnings"
done

# The installed window starts and keeps running until it is stopped.
if [ "$HAVE_WINDOW" = 1 ] && [ -x "$root/usr/bin/vorlix" ]; then
  mkdir -m 700 "$work/run"
  status=0; QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/run timeout 2 "$root/usr/bin/vorlix" >"$work/window.log" 2>&1 || status=$?
  [ "$status" = 124 ] || { fail "the installed vorlix ended with status $status"; cat "$work/window.log" >&2; }
  [ "$("$root/usr/bin/vorlix" --version)" = "vorlix $version" ] || fail "vorlix --version says '$("$root/usr/bin/vorlix" --version)', package is $version"
fi

# A firmware's CMake build finds the package by find_package(Vorlix) under /usr, and the
# module names the installed tool (the scratch build itself is packaging.cmake_module's).
config=$root/usr/share/vorlix/cmake/VorlixConfig.cmake
if [ -f "$config" ] && [ -f "$root/usr/share/vorlix/cmake/VorlixConfigVersion.cmake" ]; then
  grep -q 'function(vorlix_header)' "$config" || fail "VorlixConfig.cmake defines no vorlix_header()"
  [ "$(cd "$root/usr/share/vorlix/cmake/../../.." && pwd)" = "$root/usr" ] || fail "share/vorlix/cmake is not under the prefix"
else
  fail "no usr/share/vorlix/cmake/VorlixConfig.cmake and VorlixConfigVersion.cmake in the package"
fi

# The installed tool: its version is the package's, and it writes the same header as the
# tool of this build, for every installed example.
tool=$root/usr/bin/vorlix-header
if [ -x "$tool" ]; then
  [ "$("$tool" --version)" = "vorlix-header $version" ] || fail "--version says '$("$tool" --version)', package is $version"
  tables=()
  for example in "$SOURCE_DIR"/examples/*.txt; do
    [ -e "$example" ] || continue
    installed=$root/usr/share/vorlix/examples/$(basename "$example")
    if cmp -s "$example" "$installed"; then tables+=("$installed"); else fail "example $(basename "$example") is not installed as it is"; fi
  done
  [ ${#tables[@]} -gt 0 ] || fail "no example tables in $SOURCE_DIR/examples"
  written=0
  for table in "${tables[@]}"; do
    name=$(basename "$table")
    status=0; SOURCE_DATE_EPOCH=0 "$tool" "$table" -o "$work/installed.h" 2>"$work/installed.err" || status=$?
    built=0; SOURCE_DATE_EPOCH=0 "$BUILT_TOOL" "$table" -o "$work/built.h" 2>"$work/built.err" || built=$?
    if [ "$status" != "$built" ] || ! cmp -s "$work/installed.err" "$work/built.err"; then
      fail "$name: installed tool exits $status, built one $built"
      cat "$work/installed.err" >&2
    elif [ "$status" = 0 ]; then
      written=$((written + 1))
      cmp -s "$work/installed.h" "$work/built.h" || fail "$name: installed tool writes another header"
      grep -q '^#define DATA_NO ' "$work/installed.h" || fail "$name: no DATA_NO in the header"
    elif [ "$status" != 1 ]; then
      fail "$name: exit status $status"
      cat "$work/installed.err" >&2
    fi
    rm -f "$work"/installed.* "$work"/built.*
  done
  [ "$written" -gt 0 ] || fail "no installed example gives a header"
fi

# Desktop integration: an entry the menus accept, its program and icon, and the metainfo that
# software centres read. Without the window none of it is installed, but the files must stay valid.
desktop=$root/usr/share/applications/$APP_ID.desktop
metainfo=$root/usr/share/metainfo/$APP_ID.metainfo.xml
if [ "$HAVE_WINDOW" = 1 ]; then
  for f in "$desktop" "$metainfo"; do [ -f "$f" ] || fail "${f#"$root"/} is not installed"; done
  if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate $APP_ID.desktop"
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    [ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
    # A file manager hands the table over: one local file, under "Open With" for tables.
    [ "$exec_line" = "vorlix %f" ] || fail "Exec=$exec_line does not take the file (vorlix %f)"
    [ "$(sed -n 's/^MimeType=//p' "$desktop")" = "text/plain;text/csv;" ] || fail "MimeType is not text/plain;text/csv;"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    for size in 16 22 24 32 48 64 128 256; do
      png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
      file -b "$png" 2>/dev/null | grep -q "PNG image data, $size x $size," || fail "icon $icon at $size px: $(file -b "$png")"
    done
    file -b "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" | grep -q 'SVG' || fail "icon $icon: no scalable SVG"
  fi
  if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $APP_ID.metainfo.xml"
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" || fail "metainfo launches no $APP_ID.desktop"
  fi
else
  [ ! -e "$desktop" ] || fail "a desktop entry is installed without the window"
  desktop-file-validate "$SOURCE_DIR/packaging/$APP_ID.desktop" || fail "desktop-file-validate $APP_ID.desktop"
  appstreamcli validate --no-net "$BUILT_METAINFO" || fail "appstreamcli validate $APP_ID.metainfo.xml"
fi

checks_end package
