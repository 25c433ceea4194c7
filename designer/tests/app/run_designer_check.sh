#!/bin/sh
# `./run designer` on an existing build (RPT_DESIGNER_BUILD): the designer starts from the checkout
# offscreen, shows its wizard with the staged label sheets and ends, marking the start as completed.
# Usage: run_designer_check.sh SOURCE_DIR BUILD_DIR
set -u
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export XDG_CONFIG_HOME="$d/config" XDG_CACHE_HOME="$d/cache" RPTDESIGN_MESSAGE_LOG="$d/log"
export QT_QPA_PLATFORM=offscreen RPTDESIGN_QUIT_WHEN_SHOWN=1 RPT_DESIGNER_BUILD="$2"
fail() { echo "FAIL: $*"; cat "$d/out" "$d/log" 2> /dev/null; exit 1; }
"$1/run" designer > "$d/out" 2>&1 || fail "./run designer ended with status $?"
grep -q '^\[フォーム設定ウィザード\].*cmbLabelName=A4 ' "$d/log" || fail "no wizard with the label sheets"
grep -qx 'StartUp=0' "$d/config/TamberReportRev20/TamberReportRev20.ini" || fail "the start was not completed"
exit 0
