#!/usr/bin/env bash
# Prepares what the benchmark reads: the sample form, for each text code its fonts' metrics,
# configuration and the logo, and the TrueType files the other PDF libraries embed.
#   examples/bench/prepare.sh BUILD_DIR BENCH_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2"
dir=$(cd "$2" && pwd)  # the configuration names folders by full path
"$build/examples/rpt_demo_form" "$dir/invoice.tfm"
for code in utf-8 shift-jis euc-jp; do
  mkdir -p "$dir/$code/images"
  # The fonts are measured once; each text code gets its own configuration.
  [ "$code" = utf-8 ] && from="" || from="$dir/utf-8"
  "$here/make_fonts.sh" "$build" "$dir/$code" "$code" $from
  # The same logo as the demo's: white is transparent.
  convert -size 400x200 xc:white -fill '#1f4e79' -draw 'roundrectangle 10,10 390,190 30,30' \
    -fill white -font DejaVu-Sans-Bold -pointsize 64 -gravity center -annotate 0 'SAMPLE' \
    "$dir/$code/images/logo.png"
done
# The TrueType files behind the gothic, mincho and sans faces, for libharu and cairo.
installed=$(fc-list --format '%{file}\n')
for f in ipag.ttf ipam.ttf LiberationSans-Regular.ttf; do grep -m 1 "/$f\$" <<< "$installed"; done > "$dir/peer_fonts.txt"
