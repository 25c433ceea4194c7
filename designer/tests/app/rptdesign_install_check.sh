#!/usr/bin/env bash
# The designer as a desktop user meets it: installed into a prefix that is then moved, started from
# another folder by a user who may not write into the prefix, with an empty home and no settings.
#   1. the prefix holds bin/rptdesign, a desktop entry that desktop-file-validate accepts, an SVG
#      icon that renders, the help pages of every help topic the program asks for (and of every
#      place on a page it names), a help index whose links all resolve, the label definition file
#      and the toolbar layout;
#   2. a plain start shows no message box (no printer error: the PDF printer stands in), puts its
#      work files into the per-user runtime folder (a stale one of a killed run there is removed,
#      nothing is written into the prefix), shows the wizard with the installed label sheets;
#   3. an old form on the command line asks, in Japanese buttons, whether to convert it;
#   4. a per-user work folder that cannot be made gives the work-file message, and the program
#      still starts and ends normally.
# Usage: rptdesign_install_check.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1
source=$2
work=$3
for tool in cmake desktop-file-validate rsvg-convert identify; do
  command -v "$tool" > /dev/null || { echo "missing tool: $tool"; exit 1; }
done
rm -rf "$work" && mkdir -p "$work"
chmod 755 "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/installed" > "$work/install.txt"
mv "$work/installed" "$work/prefix"
prefix=$work/prefix
share=$prefix/share/rptdesign

# 1. The installed files.
[ -x "$prefix/bin/rptdesign" ] || fail "bin/rptdesign is not installed"
entry=$prefix/share/applications/rptdesign.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
grep -qx 'Exec=rptdesign %f' "$entry" || fail "the entry does not start rptdesign"
grep -qx 'Icon=rptdesign' "$entry" || fail "the entry does not name the icon"
icon=$prefix/share/icons/hicolor/scalable/apps/rptdesign.svg
rsvg-convert -w 64 -h 64 "$icon" -o "$work/icon.png" || fail "the icon does not render"
[ "$(identify -format '%w %h %k' "$work/icon.png" 2> /dev/null | awk '{print $1, $2, ($3 > 3)}')" = "64 64 1" ] ||
  fail "the icon is not a drawing of 64 x 64 pixels"
[ -s "$share/ラベル定義.txt" ] || fail "the label definition file is not installed"
head -1 "$share/rptedcore.Atb" | grep -qx 'rptedcore toolbar layout 1' || fail "the toolbar layout is not installed"

index=$share/help/TAMBER_REPORTの概要.htm
[ -s "$index" ] || fail "the help index is not installed"
topics=$(grep -rhoP '"[^"/\\]+\.htm(#[^"]*)?"' "$source/designer/core" "$source/designer/ui" | tr -d '"' | sort -u)
[ "$(wc -l <<< "$topics")" -ge 20 ] || fail "only $(wc -l <<< "$topics") help topics found in the sources"
while IFS= read -r topic; do
  page=${topic%%#*}
  [ -f "$share/help/$page" ] || { fail "help page $page is missing"; continue; }
  if [[ $topic == *"#"* ]]; then
    grep -qF "id=\"${topic#*#}\"" "$share/help/$page" || fail "help page $page has no place ${topic#*#}"
  fi
done <<< "$topics"
while IFS= read -r link; do
  [ -f "$share/help/$link" ] || fail "the help index links to a missing page $link"
done < <(grep -oP 'href="\K[^"]+' "$index")

# The user: nobody when the test runs as root (who may write anywhere), else the test's own user
# with the prefix made read-only.
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  owner=65534:65534
else
  as_user=()
  owner=$(id -u):$(id -g)
  chmod -R a-w "$share"
fi
mkdir -p "$work/home" "$work/runtime" "$work/elsewhere" "$work/log"
chown "$owner" "$work/home" "$work/runtime" "$work/elsewhere" "$work/log"
chmod 700 "$work/runtime"
runtime=$work/runtime
workfolder=$runtime/TamberReportRev20
ini=$work/home/.config/TamberReportRev20/TamberReportRev20.ini
log=$work/log/messages.txt
# A work file of a run killed a week ago, left in the per-user folder.
mkdir -p "$workfolder"
touch -d '8 days ago' "$workfolder/\$TBRTMP\$.007"
chown -R "$owner" "$workfolder"

designer() {  # designer RUNTIME_DIR [ARGS...]
  local runtime_dir=$1
  shift
  : > "$log"
  chown "$owner" "$log"
  (cd "$work/elsewhere" && env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$runtime_dir" \
    QT_QPA_PLATFORM=offscreen RPTDESIGN_QUIT_WHEN_SHOWN=1 RPTDESIGN_MESSAGE_LOG="$log" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
    "${as_user[@]}" "$prefix/bin/rptdesign" "$@")
}
show_log() { echo "--- messages"; cat "$log"; echo "--- settings"; cat "$ini" 2> /dev/null || true; }

# 2. A plain start.
designer "$runtime" || fail "the plain start ended with status $?"
boxes=$(grep -v '^\[' "$log" || true)
[ -z "$boxes" ] || { show_log; fail "the plain start showed message boxes: $boxes"; }
wizard=$(grep '^\[フォーム設定ウィザード\]' "$log" || true)
[ -n "$wizard" ] || { show_log; fail "the wizard did not open"; }
for sheet in "A4 12面 86×42mm" "A4 44面 48×25mm"; do
  [[ $wizard == *"cmbLabelName="*"$sheet"* ]] || fail "the wizard does not list the label sheet $sheet"
done
grep -qx "WorkDirectory=$workfolder" "$ini" || { show_log; fail "the work folder is not $workfolder"; }
grep -qx 'StartUp=0' "$ini" || fail "the start was not completed"
[ ! -e "$workfolder/\$TBRTMP\$.007" ] || fail "the stale work file of the killed run is still there"
leftovers=$(find "$prefix" -name "\$TBRTMP\$*")
[ -z "$leftovers" ] || fail "work files were written into the prefix: $leftovers"

# 3. An old form: the conversion question with Japanese buttons, answered yes.
cp "$source/fuzz/corpus/formfile_engine/old_201.tfm" "$work/elsewhere/old.tfm"
chown "$owner" "$work/elsewhere/old.tfm"
designer "$runtime" "$work/elsewhere/old.tfm" || fail "the start with an old form ended with status $?"
question=$(grep -A1 -F 'このファイルは旧バージョンのフォーマットです。' "$log" | tail -1 || true)
[[ $question == *"はい"* && $question == *"いいえ"* ]] || { show_log; fail "the conversion question's buttons are not Japanese: '$question'"; }

# 4. No folder for work files (a plain file stands where the per-user folder would be made, and the
# prefix cannot be written): the message, then the options dialog, and a normal end.
rm -rf "$work/home/.config" "$workfolder"
touch "$workfolder"
designer "$runtime" || fail "the start without a work folder ended with status $?"
grep -qx '作業ファイルが作成できません。環境設定で、作業ﾃﾞｨﾚｸﾄﾘと作業ﾌｧｲﾙ名を確認して下さい。' "$log" ||
  { show_log; fail "no work-file message"; }
grep -q '^\[環境設定\]' "$log" || { show_log; fail "the options dialog did not open after the work-file message"; }
grep -qx 'StartUp=0' "$ini" || fail "the start without a work folder was not completed"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "designer install ok"
