#!/bin/sh
# designer/core builds on QtCore alone: its own link libraries name neither QtGui nor QtWidgets,
# and no symbol that its archive needs is one those two libraries define.
# Usage: core_without_gui_check.sh ARCHIVE LINK_LIBRARIES_FILE QT_LIBRARY...
set -eu
archive=$1
links=$2
shift 2
if grep -E 'Qt6?::(Gui|Widgets|PrintSupport)|Qt6?(Gui|Widgets)' "$links"; then
    echo "designer/core links a Qt module that draws: $(cat "$links")"
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nm --format=posix "$archive" | awk '$2 == "U" {print $1}' | sort -u > "$work/needed"
[ -s "$work/needed" ] || { echo "no undefined symbols read from $archive"; exit 1; }
status=0
for lib in "$@"; do
    nm -D --defined-only --format=posix "$lib" | awk '{print $1}' | sed 's/@.*//' | sort -u > "$work/defined"
    [ -s "$work/defined" ] || { echo "no symbols read from $lib"; exit 1; }
    if comm -12 "$work/needed" "$work/defined" > "$work/common" && [ -s "$work/common" ]; then
        echo "designer/core uses $(basename "$lib"):"
        c++filt < "$work/common" | head -20
        status=1
    fi
done
exit $status
