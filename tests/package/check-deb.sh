#!/usr/bin/env bash
# Checks the Debian package as a user gets it:
#  1. lintian finds no error in it;
#  2. it holds the program, the resource folder, the desktop data, the
#     icons, the manual page and the Debian documentation files;
#  3. extracted into a temporary root, the program starts there offscreen
#     with a fresh home, finds its resource folder relative to itself, copies
#     the shipped reference into the user data folder and keeps running with
#     it open;
#  4. under a virtual X server (Xvfb), again with a fresh home, the reference
#     window "ROBOBASIC_COMMAND" appears on the display.
# The program has no command to end itself; once what is looked for has
# shown, the check ends it with SIGTERM.
# Usage: check-deb.sh PACKAGE.deb
set -euo pipefail

WAIT_SECONDS=${WAIT_SECONDS:-60}
DATA_PATH="Documents/Belvane Utilities/Tamsa/Explanations/ROBOBASIC_COMMAND.rsd"
WINDOW_TITLE=ROBOBASIC_COMMAND

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts the extracted program in the background with a clean environment:
# a fresh home, no display unless one is given. Sets $pid.
start_program() {
    local root=$1 home=$2 log=$3
    shift 3
    mkdir -p "$home"
    mkdir -p -m 700 "$home/.runtime"
    env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$home/.runtime" "$@" \
        "$root/usr/bin/tamsareferences" >"$log" 2>&1 &
    pid=$!
}

alive() { kill -0 "$1" 2>/dev/null; }

stop_program() {
    local pid=$1
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Waits until the command succeeds, while the program stays alive.
wait_for() {
    local pid=$1 log=$2
    shift 2
    local tries=$((WAIT_SECONDS * 5))
    while ! "$@"; do
        alive "$pid" || { cat "$log" >&2; fail "the program ended before: $*"; }
        tries=$((tries - 1))
        [ $tries -gt 0 ] || { cat "$log" >&2; fail "gave up after $WAIT_SECONDS s waiting for: $*"; }
        sleep 0.2
    done
}

# Part 4 runs inside xvfb-run, which calls this script again.
if [ "${1:-}" = --window ]; then
    root=$2 home=$3
    pid=
    trap '[ -n "$pid" ] && stop_program "$pid"' EXIT
    start_program "$root" "$home" "$home/../window.log" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}"
    window_shown() { xwininfo -root -tree 2>/dev/null | grep -q "\"$WINDOW_TITLE\""; }
    wait_for "$pid" "$home/../window.log" window_shown
    stop_program "$pid"
    pid=
    echo "ok: the window \"$WINDOW_TITLE\" appeared under Xvfb"
    exit 0
fi

[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb=$1
[ -f "$deb" ] || fail "no package $deb (run make package)"
for tool in dpkg-deb lintian xvfb-run xwininfo; do
    command -v $tool >/dev/null || fail "$tool is not installed (make package-tools)"
done

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && stop_program "$pid"
    rm -rf "$work"
}
trap cleanup EXIT

echo "== lintian $deb"
# lintian says so when it runs as root; that is not a finding.
lintian --fail-on error --display-level '>=warning' "$deb" 2> >(grep -v 'root privileges' >&2) \
    || fail "lintian reports errors"
echo "ok: lintian reports no errors"

echo "== contents"
root=$work/root
dpkg-deb -x "$deb" "$root"
for path in \
    usr/bin/tamsareferences \
    usr/share/tamsareferences/ROBOBASIC_COMMAND_JP.rsd \
    usr/share/tamsareferences/robobasic_reference_jp.txt \
    usr/share/tamsareferences/Logo1.png \
    usr/share/tamsareferences/icn_TamsaReferences_064.png \
    usr/share/applications/tamsareferences.desktop \
    usr/share/icons/hicolor/scalable/apps/tamsareferences.svg \
    usr/share/icons/hicolor/48x48/apps/tamsareferences.png \
    usr/share/man/man1/tamsareferences.1.gz \
    usr/share/doc/tamsareferences/robobasic_reference_jp.pdf \
    usr/share/doc/tamsareferences/robobasic_reference_en.pdf \
    usr/share/doc/tamsareferences/copyright \
    usr/share/doc/tamsareferences/changelog.gz; do
    [ -s "$root/$path" ] || fail "the package lacks $path"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -s "${metainfo[0]}" ] || fail "the package lacks its AppStream metainfo"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the dependencies lack the Qt 6 runtime"
dpkg-deb -f "$deb" Recommends | grep -q fonts-noto-cjk || fail "fonts-noto-cjk is not recommended"
dpkg-deb -f "$deb" Depends | grep -q fonts-vlgothic || fail "the dependencies lack fonts-vlgothic"
echo "ok: the package holds what it should"

echo "== offscreen start from $root"
home=$work/home
template=$root/usr/share/tamsareferences/ROBOBASIC_COMMAND_JP.rsd
start_program "$root" "$home" "$work/offscreen.log" QT_QPA_PLATFORM=offscreen
database_copied() { [ -f "$home/$DATA_PATH" ] && cmp -s "$template" "$home/$DATA_PATH"; }
wait_for "$pid" "$work/offscreen.log" database_copied
# The window opens once the copy is in place; the program must still be
# running with it a moment later.
sleep 2
alive "$pid" || { cat "$work/offscreen.log" >&2; fail "the program ended after copying the reference"; }
stop_program "$pid"
pid=
cmp -s "$template" "$home/$DATA_PATH" || fail "the copied reference changed while open"
echo "ok: started offscreen, copied the shipped reference to ~/$DATA_PATH"

echo "== start under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --window "$root" "$work/xhome/home"
[ -f "$work/xhome/home/$DATA_PATH" ] || fail "no database after the start under Xvfb"
echo "ok: the package checks passed"
