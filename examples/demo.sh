#!/usr/bin/env bash
# Prints the sample report: makes the form through the engine library, the fonts' metrics and the
# configuration, then fills and prints three invoices through the C interface, and through the
# Java binding when it is built.
#   examples/demo.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
"$here/demo_inputs.sh" "$build" "$out"

source "$here/../tests/support/run_jvm.sh"

pages() { pdfinfo "$1" | awk '/^Pages:/{print $2}'; }

"$build/examples/rpt_invoice" "$out/invoice.tfm" "$out/fonts.cfg" "$out/invoice.pdf"
echo "The sample report is $out/invoice.pdf ($(pages "$out/invoice.pdf") pages)."

# The designer's engine draws page 1 of the same report at 144 dpi, as it prints it.
if [ -x "$build/examples/rpt_engine_page" ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/examples/rpt_engine_page" "$out/invoice.tfm" "$out/invoice_page1.png"
  echo "Page 1 as the designer's engine draws it is $out/invoice_page1.png."
fi

if [ -f "$build/examples/java/Invoice.class" ]; then
  run_jvm "$build/runtime/java/librptjni.so" java -Djava.library.path="$build/runtime/java" \
    -cp "$build/runtime/java/classes:$build/examples/java" Invoice \
    "$out/invoice.tfm" "$out/fonts.cfg" "$out/invoice_java.pdf"
  echo "The Java example printed $out/invoice_java.pdf ($(pages "$out/invoice_java.pdf") pages)."
fi

# The designer is built with the rest; it opens the sample form where there is a display to show it.
if [ -x "$build/designer/app/rptdesign" ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "To open the sample form in the designer: $build/designer/app/rptdesign $out/invoice.tfm"
  fi
fi
