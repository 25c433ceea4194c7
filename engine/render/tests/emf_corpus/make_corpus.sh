#!/bin/sh
# Remakes the metafiles of this folder from the drawings beside them, as the producers write them:
# Inkscape from the SVG drawings (text kept as text), LibreOffice Draw from the same SVG drawings
# and from its own hatch drawing. Inkscape's own PNG export of each of its drawings is the
# reference its metafiles are compared with (the LibreOffice metafiles are compared with
# emf2svg-conv's reading of them, made when the test runs).
#   sh make_corpus.sh        (needs inkscape and soffice; writes *.emf and inkscape_*.png here)
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.config/inkscape"
# The metafile output keeps text as text only when told so in the preferences. A gradient is
# written as its average colour (the banded form of this Inkscape writes the bands' brushes and no
# bands).
cat > "$HOME/.config/inkscape/preferences.xml" <<'PREFS'
<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<inkscape xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" version="1">
  <group id="extensions" org.inkscape.output.emf.textToPath="false" org.inkscape.output.emf.TnrToSymbol="false" />
</inkscape>
PREFS
for d in shapes text patterns; do
    inkscape --export-type=emf --export-filename="$here/inkscape_$d.emf" "$here/$d.svg" 2>/dev/null
    inkscape --export-type=png --export-background=white --export-background-opacity=1 \
        --export-filename="$here/inkscape_$d.png" "$here/$d.svg" 2>/dev/null
done
for d in shapes text; do
    soffice --headless --convert-to emf --outdir "$work" "$here/$d.svg" >/dev/null
    mv "$work/$d.emf" "$here/libreoffice_$d.emf"
done
soffice --headless --convert-to emf --outdir "$work" "$here/hatch.fodg" >/dev/null
mv "$work/hatch.emf" "$here/libreoffice_hatch.emf"
