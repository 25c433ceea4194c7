#!/usr/bin/env bash
# Builds the sample form and shows it; later the runtime prints it to a PDF.
set -euo pipefail
build=$1
out=$2
mkdir -p "$out"
"$build/examples/rpt_sample_form" "$out/invoice.tfm"
"$build/model/builder/tfmdump" "$out/invoice.tfm" | iconv -c -f CP932 -t UTF-8
echo "Sample form written to $out/invoice.tfm"
