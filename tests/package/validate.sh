#!/bin/sh
# Validates the desktop entry or the AppStream metainfo with the tool that
# desktops and software centres use: errors and warnings fail, hints pass.
# A missing tool skips the check (status 77).
# Usage: validate.sh desktop|metainfo FILE
set -u
kind=$1
file=$2
case $kind in
desktop)
    command -v desktop-file-validate >/dev/null 2>&1 || { echo "desktop-file-validate not installed"; exit 77; }
    report=$(desktop-file-validate "$file" 2>&1)
    status=$?
    [ -n "$report" ] && printf '%s\n' "$report"
    [ $status -eq 0 ] || exit 1
    if printf '%s\n' "$report" | grep -Eq ': (error|warning): '; then
        exit 1
    fi
    ;;
metainfo)
    command -v appstreamcli >/dev/null 2>&1 || { echo "appstreamcli not installed"; exit 77; }
    appstreamcli validate --no-net --strict --explain "$file" || exit 1
    ;;
*)
    echo "usage: $0 desktop|metainfo FILE" >&2
    exit 2
    ;;
esac
