#!/usr/bin/env bash
# Compiles and runs the Java report test in each text code, then checks the PDFs with qpdf and pdftotext.
set -euo pipefail
javac=$1 java=$2 classes=$3 libdir=$4 makeform=$5 src=$6 work=$7
rm -rf "$work" && mkdir -p "$work"
"$makeform" "$work/form.tfm"
# A fixed-pitch metrics file: half-width 8000, full-width 16000 units in a 16000 cell.
python3 - "$work/fixed.fmi" <<'PY'
import struct, sys
h = struct.pack('<i8ii3h2hhhh35s5x', 16000, *([8000, 16000] * 4), 0, 0, 0, 0, 0, 0, 0, 0, 1, b'')
assert len(h) == 96
open(sys.argv[1], 'wb').write(h)
PY
cat > "$work/fonts.cfg" <<CFG
fontinfopath,$work/
ttfontpath,/usr/share/fonts/opentype/
Gothic,fixed.fmi,IPAGothic,/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf,embed
DEFAULT,fixed.fmi,IPAGothic,/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf,embed
CFG
"$javac" -encoding UTF-8 -cp "$classes" -d "$work" "$src/JavaReport.java"
source "$(dirname "$0")/../../../tests/support/run_jvm.sh"
source "$(dirname "$0")/../../../tests/support/pdf_check.sh"
for code in 0 1 2; do
  run_jvm "$libdir/librptjni.so" "$java" -Djava.library.path="$libdir" -cp "$classes:$work" JavaReport "$code" \
    "$work/form.tfm" "$work/fonts.cfg" "$work/out$code.pdf"
  pdf_valid "$work/out$code.pdf"
  text=$(pdftotext "$work/out$code.pdf" -)
  for want in "請求書" "INVOICE" "株式会社テスト様"; do
    grep -q "$want" <<< "$text" || { echo "code $code: '$want' missing from: $text"; exit 1; }
  done
  info=$(pdfinfo "$work/out$code.pdf")
  grep -q "帳票 $code" <<< "$info" || { echo "code $code: title missing"; exit 1; }
done
echo "java report ok"
