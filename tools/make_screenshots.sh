#!/usr/bin/env bash
# Takes the README's pictures of the reference window at 96 dpi on a
# virtual X display: the smallest window in edit mode, a page whose example
# lines up in the fixed-width font, and the window under an English desktop. Run from a build directory's
# parent after building tamsa_testhelper:
#   tools/make_screenshots.sh [build-dir]
# Needs xvfb-run (Debian: xvfb, xauth) and import (Debian: imagemagick).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
HELPER="$BUILD/tests/tamsa_testhelper"
RESOURCES="$BUILD/resources"

shoot() { # mode command output
    local home
    home="$(mktemp -d)"
    # Each picture from a first run: the shipped reference, no remembered place.
    HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_FONT_DPI=96 QT_SCALE_FACTOR=1 \
        xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
            coproc POSE { "$1" pose "$2" "$3" "$4"; }
            read -r line <&"${POSE[0]}"
            [ "$line" = posed ] || { echo "pose: $line" >&2; exit 1; }
            import -window root "$5.full.png"
            exec {POSE[1]}>&-
            wait "$POSE_PID" || true
        ' _ "$HELPER" "$RESOURCES" "$1" "$2" "$3"
    rm -rf "$home"
    echo "  $3"
}

shoot edit MOTOROFF "$ROOT/docs/reference-window-minimum-edit.png"
shoot page MOTOROFF "$ROOT/docs/reference-window-fixed-example.png"

# The program itself on a first run under a desktop language: the window
# and the reference it copied, in that language.
shoot_started() { # locale output
    local home
    home="$(mktemp -d)"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" LC_ALL="$1" LANG="$1" LANGUAGE= \
        QT_FONT_DPI=96 QT_SCALE_FACTOR=1 \
        xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
            "$1" & program=$!
            sleep 4
            import -window root "$2.full.png"
            kill "$program"; wait "$program" || true
        ' _ "$BUILD/tamsareferences" "$2"
    rm -rf "$home"
    echo "  $2"
}

shoot_started en_US.UTF-8 "$ROOT/docs/reference-window-en.png"

# Cut each to the window: it stands at the top-left corner of the display.
for picture in "$ROOT/docs/reference-window-minimum-edit.png" \
    "$ROOT/docs/reference-window-fixed-example.png" "$ROOT/docs/reference-window-en.png"; do
    convert "$picture.full.png" -trim +repage "$picture"
    rm -f "$picture.full.png"
done
echo "Done."
