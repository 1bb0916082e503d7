#!/bin/sh
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNGs, their pixels and the Windows .ico from the hand-drawn SVGs in this folder.
# The results are committed, so a build never needs this; run it after editing an SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick (convert).
set -eu
cd "$(dirname "$0")"

# Menu pictures: drawn on a 16-pixel grid, so both sizes stay sharp; @2x is for high-DPI screens.
for svg in actions/*.svg; do
  png=${svg%.svg}
  rsvg-convert -w 16 -h 16 "$svg" -o "$png.png"
  rsvg-convert -w 32 -h 32 "$svg" -o "$png@2x.png"
done

# The program's icon: small sizes have their own pixel drawings (22 is the 24 one without
# its empty one-pixel margin), larger sizes come from the scalable drawing.
rm -rf hicolor
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}"
  out="hicolor/${size}x${size}/vorlix.png"
  case $size in
    16) rsvg-convert -w 16 -h 16 vorlix-16.svg -o "$out" ;;
    22) rsvg-convert -w 24 -h 24 vorlix-24.svg | convert - -crop 22x22+1+1 +repage "$out" ;;
    24) rsvg-convert -w 24 -h 24 vorlix-24.svg -o "$out" ;;
    *)  rsvg-convert -w "$size" -h "$size" vorlix.svg -o "$out" ;;
  esac
done

# The Windows icon: ImageMagick stores the 256-pixel entry PNG-compressed, as Windows expects.
convert hicolor/16x16/vorlix.png hicolor/24x24/vorlix.png hicolor/32x32/vorlix.png \
  hicolor/48x48/vorlix.png hicolor/64x64/vorlix.png hicolor/256x256/vorlix.png \
  vorlix.ico

# Drop the time stamps and names ImageMagick writes, so re-running changes nothing.
for png in actions/*.png hicolor/*/vorlix.png; do
  convert "$png" -strip -define png:exclude-chunk=all "PNG32:$png"
done

# What the program compiles in (icons.qrc): the same pixels as plain bytes, red, green, blue and
# alpha, row by row, so that the window shows them without decoding anything at start.
# tests/app/widgets/test_pictures.cpp holds them to the PNGs.
for png in actions/*.png; do
  convert "$png" -depth 8 "RGBA:${png%.png}.rgba"
done
mkdir -p window
for size in 16 24 32 48 64; do
  convert "hicolor/${size}x${size}/vorlix.png" -depth 8 "RGBA:window/vorlix-$size.rgba"
done
