#!/usr/bin/env bash
# Prints the sample report: makes the form, the fonts' metrics and the configuration, then fills
# and prints three invoices through the C interface.
#   examples/demo.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out/fonts" "$out/images"

"$build/examples/rpt_demo_form" "$out/invoice.tfm"
"$here/make_fonts.sh" "$build" "$out"
# The logo: white is transparent (the form draws it with the mask raster operation).
convert -size 400x200 xc:white -fill '#1f4e79' -draw 'roundrectangle 10,10 390,190 30,30' \
  -fill white -font DejaVu-Sans-Bold -pointsize 64 -gravity center -annotate 0 'SAMPLE' "$out/images/logo.png"

"$build/examples/rpt_invoice" "$out/invoice.tfm" "$out/fonts.cfg" "$out/invoice.pdf"
echo "The sample report is $out/invoice.pdf ($(pdfinfo "$out/invoice.pdf" | awk '/^Pages:/{print $2}') pages)."
