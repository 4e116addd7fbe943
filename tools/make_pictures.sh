#!/usr/bin/env bash
# Regenerate the PNG pictures of TamsaReferences from the SVG sources in
# resources/pictures/src/. The build does not run this script; the PNGs are
# committed. Needs rsvg-convert (Debian: librsvg2-bin) and the DejaVu fonts
# (Debian: fonts-dejavu-core); optipng is used when available.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SRC="$ROOT/resources/pictures/src"
PIC="$ROOT/resources/pictures"
ICONS="$ROOT/resources/icons/hicolor"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert not found; install it with: apt-get install -y librsvg2-bin" >&2
    exit 1
fi

render() { # svg width height output
    mkdir -p "$(dirname "$4")"
    rsvg-convert --format=png --width="$2" --height="$3" --output="$4" "$1"
    echo "  $4 (${2}x${3})"
}

echo "Rendering pictures:"
render "$SRC/icon.svg" 64 64   "$PIC/icn_TamsaReferences_064.png"
render "$SRC/icon.svg" 128 128 "$PIC/icn_TamsaReferences_064@2x.png"
render "$SRC/logo.svg" 330 60  "$PIC/Logo1.png"
render "$SRC/logo.svg" 660 120 "$PIC/Logo1@2x.png"

for size in 16 32 48 64 128 256; do
    render "$SRC/icon.svg" "$size" "$size" "$ICONS/${size}x${size}/apps/tamsareferences.png"
done
mkdir -p "$ICONS/scalable/apps"
cp "$SRC/icon.svg" "$ICONS/scalable/apps/tamsareferences.svg"
echo "  $ICONS/scalable/apps/tamsareferences.svg (copy)"

if command -v optipng >/dev/null 2>&1; then
    echo "Optimising with optipng..."
    find "$PIC" "$ICONS" -name '*.png' -print0 | xargs -0 optipng -quiet -o7 -strip all
else
    echo "optipng not found; PNGs left unoptimised."
fi
echo "Done."
