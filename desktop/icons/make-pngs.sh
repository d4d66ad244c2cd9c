#!/usr/bin/env bash
# Draws the icon's PNG sizes from its SVG (rsvg-convert, package librsvg2-bin). The PNGs are kept
# in the repository, so that building and installing need no drawing tool; run this after
# changing the SVG.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$here/io.github.orders.svg" \
    --output "$here/io.github.orders-$size.png"
done
