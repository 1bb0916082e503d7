#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows download's Corresponding Source: the programs link Qt and QScintilla statically,
# so their sources go with them. vorlix-VERSION-source.tar.xz holds, under vorlix-VERSION/,
# the project's tree at the commit built (git archive) and, in qt-windows-sources/, the Debian
# source packages of Qt and QScintilla that tools/qt-windows/build built from, as downloaded;
# the recipe and its own patches are in the tree (tools/qt-windows/). The archive is the same
# for the same commit: its files are sorted, owned by 0, and dated at the commit.
#   source-archive.sh OUTPUT VERSION SOURCES   (SOURCES: the folder tools/qt-windows/sources prints)
set -euo pipefail

output=$1 version=$2 sources=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
top=vorlix-$version
stage=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-source.XXXXXX")
trap 'rm -rf "$stage"' EXIT

if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "source-archive: the tree has changes that are not committed: the archive holds the commit $(git -C "$root" rev-parse --short HEAD), not them" >&2
fi
mkdir "$stage/$top"
git -C "$root" archive --format=tar HEAD | tar -x -C "$stage/$top"
mkdir "$stage/$top/qt-windows-sources"
for file in "$sources"/*.dsc "$sources"/*.orig.tar.* "$sources"/*.debian.tar.*; do
  [ -f "$file" ] || { echo "source-archive: no source packages in $sources" >&2; exit 1; }
  cp "$file" "$stage/$top/qt-windows-sources/"
done
cat >"$stage/$top/qt-windows-sources/README.txt" <<TEXT
The Debian source packages that Qt and QScintilla of the Windows programs were built from, as
downloaded from Debian's mirror. tools/qt-windows/build unpacks them with dpkg-source (which
applies Debian's patches), applies its own (tools/qt-windows/*.patch) and builds them; then
tools/dev windows builds the programs (see README.md, Windows). To unpack them
by hand:
  dpkg-source -x qt6-base_*.dsc qtbase
  dpkg-source -x qscintilla2_*.dsc qscintilla
TEXT
commit_time=$(git -C "$root" log -1 --format=%ct HEAD)
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$commit_time" -cf - "$top" |
  xz -T 8 -6 >"$output.part"
mv "$output.part" "$output"
echo "built: $output"
