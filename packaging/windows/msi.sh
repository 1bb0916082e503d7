#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer, vorlix-VERSION-windows-x86_64.msi, from a built Windows tree: what the
# zip holds (cmake --install, stripped) goes into Program Files\Vorlix; packaging/windows/vorlix.wxs
# adds the shortcut and "Open with". wixl (Debian's msitools) builds it.
#   msi.sh BUILD-DIR OUTPUT VERSION
set -euo pipefail

build=$1 output=$2 version=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in wixl wixl-heat; do
  command -v "$tool" >/dev/null || { echo "msi: $tool is missing: install wixl (tools/packages.txt)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-msi.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/stage" --strip >"$work/install.log" || { cat "$work/install.log" >&2; exit 1; }
cp "$here/../../data/icons/vorlix.ico" "$work/"
# wixl takes the files' names relative to where it runs. A component for each file, its
# identifier made from its name: the same files keep their identifiers from one version to
# the next.
cd "$work"
(cd stage && find . -type f | sed 's|^\./|stage/|' | LC_ALL=C sort) |
  wixl-heat -p stage/ --component-group ProgramFiles --var var.Stage --directory-ref INSTALLDIR --win64 >files.wxs
wixl -a x64 -D Version="$version" -D Stage=stage -D Win64=yes -D Icon=vorlix.ico -o installer.msi \
  "$here/vorlix.wxs" files.wxs
cd - >/dev/null
mv "$work/installer.msi" "$output"
echo "built: $output"
