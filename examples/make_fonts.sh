#!/usr/bin/env bash
# Writes font-metrics files for the installed fonts that stand in for the designer's faces, and the
# configuration file that maps the faces to them.
#   examples/make_fonts.sh BUILD_DIR OUT_DIR [utf-8|shift-jis|euc-jp [METRICS_FROM]]
# RPT_FONTMETRICS names another font-metrics writer than the build's (an installed one).
# METRICS_FROM: an OUT_DIR made before, whose metrics files are copied instead of measured again.
set -euo pipefail
build=$1
out=$2
code=${3:-utf-8}
fontmetrics=${RPT_FONTMETRICS:-$build/examples/rpt_fontmetrics}
from=${4:-}
mkdir -p "$out/fonts"
installed=$(fc-list --format '%{file}\n')
find_font() { grep -m 1 "/$1\$" <<< "$installed"; }
gothic=$(find_font ipag.ttf)
mincho=$(find_font ipam.ttf)
sans=$(find_font LiberationSans-Regular.ttf)
metrics() {  # FONT_FILE NAME FAMILY
  if [ -n "$from" ]; then
    cp "$from/fonts/$2" "$out/fonts/$2"
  else
    "$fontmetrics" "$1" "$out/fonts/$2" "$3"
  fi
}
metrics "$gothic" gothic.fmi IPAGothic
metrics "$mincho" mincho.fmi IPAMincho
metrics "$sans" sans.fmi "Liberation Sans"
# Faces are written in the job's text code; the TrueType files are named by their full paths.
cat <<CFG | iconv -f UTF-8 -t "$code" > "$out/fonts.cfg"
# face, metrics file, PDF family, TrueType file, embed
fontinfopath,$out/fonts/
ttfontpath,/usr/share/fonts/
imagepath,$out/images
ＭＳ ゴシック,gothic.fmi,IPAGothic,$gothic,embed
ＭＳ 明朝,mincho.fmi,IPAMincho,$mincho,embed
Arial,sans.fmi,Liberation Sans,$sans,embed
DEFAULT,gothic.fmi,IPAGothic,$gothic,embed
CFG
