#!/bin/sh
# The designer started twice, offscreen, on its own settings folder:
# 1. a saved placement is applied to the window and saved again at the exit, a command-line form
#    that cannot be opened is reported by name, and the start is marked as completed;
# 2. a whole command line with a quoted path holding a blank and the option "-H" opens that form
#    (it becomes the first recent file) without the splash.
# Usage: rptdesign_start_check.sh <rptdesign> <form.tfm>
set -u
program=$1
form=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export XDG_CONFIG_HOME="$d/config" XDG_CACHE_HOME="$d/cache" RPTDESIGN_QUIT_WHEN_SHOWN=1
export RPTDESIGN_MESSAGE_LOG="$d/messages.txt"
ini="$d/config/TamberReportRev20/TamberReportRev20.ini"
mkdir -p "$d/config/TamberReportRev20" "$d/cache"
fail() { echo "FAIL: $*"; echo "--- settings"; cat "$ini"; echo "--- messages"; cat "$RPTDESIGN_MESSAGE_LOG"; exit 1; }

cat > "$ini" <<INI
[Init]
StartUp=0

[Startup]
FormLeft=300
FormTop=450
FormWidth=10500
FormHeight=7500
INI
"$program" "$d/missing.tfm" || fail "first run exit status $?"
for line in FormLeft=300 FormTop=450 FormWidth=10500 FormHeight=7500 StartUp=0; do
  grep -qx "$line" "$ini" || fail "first run did not keep $line"
done
grep -qx "ファイル $d/missing.tfm オープンエラー" "$RPTDESIGN_MESSAGE_LOG" || fail "no open error naming the file"

cp "$form" "$d/my form.tfm"
: > "$RPTDESIGN_MESSAGE_LOG"
"$program" "\"$d/my form.tfm\" -H" || fail "second run exit status $?"
grep -q "my form.tfm" "$ini" || fail "the form on the command line was not opened"
grep -q "オープンエラー" "$RPTDESIGN_MESSAGE_LOG" && fail "the quoted form was reported as not opened"
grep -qx "FormWidth=10500" "$ini" || fail "second run did not keep the width"
exit 0
