#!/usr/bin/env bash
# Prints the sample report: makes the form through the engine library, the fonts' metrics and the
# configuration, then fills and prints three invoices through the C interface, and through the
# Java binding when it is built.
#   examples/demo.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out/fonts" "$out/images"

if [ -x "$build/examples/rpt_engine_form" ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/examples/rpt_engine_form" "$out/invoice.tfm"
else
  # A runtime-only build has no engine: the same form from the form builder.
  "$build/examples/rpt_demo_form" "$out/invoice.tfm"
fi
"$here/make_fonts.sh" "$build" "$out"
# The logo: white is transparent (the form draws it with the mask raster operation).
convert -size 400x200 xc:white -fill '#1f4e79' -draw 'roundrectangle 10,10 390,190 30,30' \
  -fill white -font DejaVu-Sans-Bold -pointsize 64 -gravity center -annotate 0 'SAMPLE' "$out/images/logo.png"

source "$here/../tests/support/run_jvm.sh"

pages() { pdfinfo "$1" | awk '/^Pages:/{print $2}'; }

"$build/examples/rpt_invoice" "$out/invoice.tfm" "$out/fonts.cfg" "$out/invoice.pdf"
echo "The sample report is $out/invoice.pdf ($(pages "$out/invoice.pdf") pages)."

if [ -f "$build/examples/java/Invoice.class" ]; then
  run_jvm "$build/runtime/java/librptjni.so" java -Djava.library.path="$build/runtime/java" \
    -cp "$build/runtime/java/classes:$build/examples/java" Invoice \
    "$out/invoice.tfm" "$out/fonts.cfg" "$out/invoice_java.pdf"
  echo "The Java example printed $out/invoice_java.pdf ($(pages "$out/invoice_java.pdf") pages)."
fi
