#!/usr/bin/env bash
# Writes what the sample report reads into OUT_DIR: the form (made through the engine library, or by
# the form builder in a runtime-only build), the fonts' metrics with the configuration, and the logo.
#   examples/demo_inputs.sh BUILD_DIR OUT_DIR
# RPT_FONTMETRICS names another font-metrics writer than the build's (an installed one).
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out/fonts" "$out/images"

if [ -x "$build/examples/rpt_engine_form" ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/examples/rpt_engine_form" "$out/invoice.tfm"
else
  "$build/examples/rpt_demo_form" "$out/invoice.tfm"
fi
"$here/make_fonts.sh" "$build" "$out"
# The logo: white is transparent (the form draws it with the mask raster operation).
convert -size 400x200 xc:white -fill '#1f4e79' -draw 'roundrectangle 10,10 390,190 30,30' \
  -fill white -font DejaVu-Sans-Bold -pointsize 64 -gravity center -annotate 0 'SAMPLE' "$out/images/logo.png"
