#!/usr/bin/env bash
# Runs the demo into a folder of the build and checks its report: the PDF is sound, every field
# value and total is on its page, the three barcodes of each page decode, the fonts are embedded,
# and the C and Java examples printed the same pages.
#   examples/tests/demo_check.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in qpdf pdftotext pdfinfo pdffonts pdfimages pdftoppm zbarimg compare identify convert java; do
  command -v "$tool" > /dev/null || { echo "missing tool: $tool"; exit 1; }
done
rm -rf "$work" && mkdir -p "$work"
"$here/../demo.sh" "$build" "$work"

c_pdf=$work/invoice.pdf
java_pdf=$work/invoice_java.pdf
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
source "$(dirname "$0")/../../tests/support/pdf_check.sh"

for pdf in "$c_pdf" "$java_pdf"; do
  [ -s "$pdf" ] || { echo "FAIL: $pdf was not written"; exit 1; }
  pdf_valid "$pdf" || fail "$pdf is not a valid PDF"
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/{print $2}')
  [ "$pages" = 3 ] || fail "$pdf has ${pages:-no} pages, not 3"
  # Every font is a TrueType font embedded in the file.
  pdffonts "$pdf" | tail -n +3 > "$work/fonts.txt"
  [ -s "$work/fonts.txt" ] || fail "$pdf has no fonts"
  awk '$0 !~ / yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+$/ {print; bad=1} END {exit bad}' "$work/fonts.txt" \
    || fail "$pdf has fonts that are not embedded"
done

# Per page: the invoice's field values, its rows (quantities and prices by their pictures), its
# totals, and the texts of the form itself. Compared without white space, which pdftotext places
# by its own judgement.
declare -a expected=(
  "株式会社テスト商会 御中|大阪府大阪市北区梅田1-1-1|INV-2026-0001|2026/12/01|ボールペン 黒 (10本入)|12|980|11,760|A4 コピー用紙 500枚|450|2,250|Stapler|1,200|2,400|16,410|1,641|18,051"
  "有限会社見本工業 御中|愛知県名古屋市中区栄2-3-4|INV-2026-0002|2026/12/08|ノート B5|30|160|4,800|Sticky notes|210|2,100|6,900|690|7,590"
  "Sample Trading Ltd.|1-2-3 Minato, Tokyo|INV-2026-0003|2026/12/15|ホワイトボードマーカー|320|1,920|クリアファイル 20枚|540|1,620|USB メモリ 32GB|1,980|3,960|Desk lamp|4,800|12,300|1,230|13,530"
)
form_texts="御請求書|INVOICE|株式会社サンプル商事|〒100-0001 東京都千代田区千代田1-2-3|請求番号|請求日|品名|数量|単価|金額|小計|合計"
declare -a ean=(4901234567894 4901234567900 4901234567917)

squeeze() { tr -d ' \t\n\f'; }
# The item grid's column rules (points from the left) and rows (points from the top), and its cell
# margin of one millimetre, which the runtime places on its 144-dpi grid (5 units, 2.5 points).
grid_rules="57 285 342 441.5 541.5"
grid_top=231.4
grid_bottom=413.9
cell_margin=2.5

for page in 1 2 3; do
  # Every word of the item grid keeps out of the margins along the rules (0.05 mm of play).
  pdftotext -f "$page" -l "$page" -bbox "$c_pdf" - | awk -v rules="$grid_rules" -v top="$grid_top" \
    -v bottom="$grid_bottom" -v m="$cell_margin" -F'"' '
    /<word / {
      x0 = $2; y0 = $4; x1 = $6; y1 = $8
      if (y0 < top || y1 > bottom) next
      n = split(rules, r, " ")
      for (i = 1; i <= n; ++i)
        if (x0 < r[i] + m - 0.142 && x1 > r[i] - m + 0.142) { print "word at " x0 "-" x1 " crosses the rule at " r[i]; bad = 1 }
    }
    END { exit bad }' || fail "page $page: grid text leaves its cell"
  text=$(pdftotext -f "$page" -l "$page" "$c_pdf" - | squeeze)
  IFS='|' read -ra wants <<< "${expected[page - 1]}|$form_texts"
  for want in "${wants[@]}"; do
    w=$(squeeze <<< "$want")
    [[ "$text" == *"$w"* ]] || fail "page $page: '$want' not found"
  done
  # Another invoice's number must not leak onto this page.
  for other in 1 2 3; do
    [ "$other" = "$page" ] && continue
    [[ "$text" != *"INV-2026-000$other"* ]] || fail "page $page shows invoice $other"
  done

  # The barcodes, read from the page rendered at 150, 200 and 300 dpi (the last picture is kept).
  for dpi in 150 200 300; do
    pdftoppm -r "$dpi" -f "$page" -l "$page" -singlefile -png "$c_pdf" "$work/c-$page"
    codes=$(zbarimg -q "$work/c-$page.png" 2> "$work/zbar-$page.log" || true)
    for want in "EAN-13:${ean[page - 1]}" "CODE-128:INV-2026" "QR-Code:https://example.co.jp/invoice/INV-2026-000$page"; do
      grep -qxF "$want" <<< "$codes" ||
        fail "page $page at $dpi dpi: barcode '$want' not decoded (got: $(tr '\n' ' ' <<< "$codes"))"
    done
  done

  # The Java example's page: the same text and the same pixels.
  diff <(pdftotext -f "$page" -l "$page" -layout "$c_pdf" -) <(pdftotext -f "$page" -l "$page" -layout "$java_pdf" -) \
    > "$work/text-diff.txt" || { cat "$work/text-diff.txt"; fail "page $page: the C and Java texts differ"; }
  pdftoppm -r 300 -f "$page" -l "$page" -singlefile -png "$java_pdf" "$work/java-$page"
  differing=$(compare -metric AE "$work/c-$page.png" "$work/java-$page.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "page $page: the C and Java pages differ in $differing pixels"
done

# The same images, page by page, with their sizes, colours and encodings (object numbers aside).
image_list() { pdfimages -list "$1" | tail -n +3 | awk '{print $1, $3, $4, $5, $6, $7, $8, $9, $13, $14, $15}'; }
[ -n "$(image_list "$c_pdf")" ] || fail "the report has no images"
diff <(image_list "$c_pdf") <(image_list "$java_pdf") || fail "the C and Java images differ"

# Page 1 as the designer's engine draws it: a picture of the page at 144 dpi (pdftoppm rounds the
# page's points to whole pixels, so one pixel either way), with the first invoice's values on it.
engine_png=$work/invoice_page1.png
if [ ! -s "$engine_png" ]; then
  fail "the engine's page picture was not written"
else
  read -r png_w png_h < <(identify -format '%w %h\n' "$engine_png")
  read -r pdf_w pdf_h < <(pdfinfo -f 1 -l 1 "$c_pdf" | awk '/^Page +1 size:/{printf "%d %d\n", $4 * 2, $6 * 2}')
  for side in "$png_w $pdf_w" "$png_h $pdf_h"; do
    set -- $side
    [ $(( $1 - $2 )) -le 1 ] && [ $(( $2 - $1 )) -le 1 ] || fail "the engine's page is ${png_w}x${png_h}, not ${pdf_w}x${pdf_h}"
  done
  ink=$(convert "$engine_png" -colorspace gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)
  [ "${ink:-0}" -gt 1000 ] || fail "the engine's page holds no drawing"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "demo report ok"
