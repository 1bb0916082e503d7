#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Corresponding Source beside the Windows download: the project's tree at the commit built,
# every file of it; the Debian source packages of Qt and QScintilla the recipe builds from,
# whole and as the .dsc names them (its SHA-256 sums); the recipe and its patches. Built the
# same twice for one commit.
# Environment (set by CTest): SOURCE_DIR, VERSION.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
need git
need xz
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-source.XXXXXX")
trap 'rm -rf "$work"' EXIT

sources=$("$SOURCE_DIR/tools/qt-windows/sources")
archive=$work/vorlix-$VERSION-source.tar.xz
"$SOURCE_DIR/packaging/windows/source-archive.sh" "$archive" "$VERSION" "$sources" >/dev/null 2>"$work/log" ||
  { cat "$work/log" >&2; exit 1; }
top=vorlix-$VERSION
tar -xJf "$archive" -C "$work"

# Every file of the commit, byte for byte.
git -C "$SOURCE_DIR" ls-tree -r -z --name-only HEAD >"$work/files"
count=0
while IFS= read -r -d '' file; do
  count=$((count + 1))
  [ -e "$work/$top/$file" ] || [ -L "$work/$top/$file" ] || { fail "the archive lacks $file"; continue; }
  if [ -f "$work/$top/$file" ] && [ ! -L "$work/$top/$file" ]; then
    git -C "$SOURCE_DIR" cat-file blob "HEAD:$file" | cmp -s - "$work/$top/$file" || fail "$file differs from the commit's"
  fi
done <"$work/files"
[ "$count" -gt 100 ] || fail "only $count files of the tree were checked"
for file in tools/qt-windows/build tools/qt-windows/sources tools/qt-windows/qtbase-static-runtime.patch README.md; do
  [ -f "$work/$top/$file" ] || fail "the archive lacks $file"
done

# The source packages: each .dsc and every file it names, with the sums it gives.
third=$work/$top/qt-windows-sources
for package in qt6-base qscintilla2; do
  dsc=$(find "$third" -name "${package}_*.dsc" | head -n 1)
  [ -n "$dsc" ] || { fail "no $package .dsc in the archive"; continue; }
  named=0
  while read -r sum _ file; do
    named=$((named + 1))
    [ -f "$third/$file" ] || { fail "$file, named by $(basename "$dsc"), is not in the archive"; continue; }
    [ "$(sha256sum "$third/$file" | cut -d' ' -f1)" = "$sum" ] || fail "$file does not have the sum its .dsc gives"
  done < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3' "$dsc")
  [ "$named" -ge 2 ] || fail "$(basename "$dsc") names $named files (an orig and a debian archive at least)"
done

# The same bytes again for the same commit.
"$SOURCE_DIR/packaging/windows/source-archive.sh" "$work/again.tar.xz" "$VERSION" "$sources" >/dev/null 2>&1
cmp -s "$archive" "$work/again.tar.xz" || fail "a second archive of the same commit differs"

echo "size: $(basename "$archive") $(stat -c %s "$archive") bytes"
checks_end "source archive"
