#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a program outside the source tree would:
# the installed C example is built once through pkg-config and once through find_package(rptc), the
# installed Java example is compiled and run from tbrlx20.jar, and their PDFs are checked with qpdf
# and pdftotext. Also checks the SONAMEs, that librptc exports exactly the calls its installed header
# declares, and that an unwritable prefix fails with CMake's error.
#   examples/tests/install_check.sh BUILD_DIR WORK_DIR C_COMPILER
set -euo pipefail
build=$1
work=$2
cc=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in cmake pkg-config objdump nm qpdf pdftotext pdfinfo javac java; do
  command -v "$tool" > /dev/null || { echo "missing tool: $tool"; exit 1; }
done
rm -rf "$work" && mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A prefix below a plain file cannot be made, not even by root.
touch "$work/not-a-folder"
if cmake --install "$build" --prefix "$work/not-a-folder/prefix" > "$work/bad-install.txt" 2>&1; then
  fail "installing into an unwritable prefix succeeded"
fi
grep -q "CMake Error" "$work/bad-install.txt" || { cat "$work/bad-install.txt"; fail "no CMake error for the unwritable prefix"; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.txt"
libdir=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig:${PKG_CONFIG_PATH:-}" pkg-config --variable=libdir rptc 2> /dev/null || true)
[ -n "$libdir" ] || { echo "FAIL: pkg-config does not find rptc under $prefix"; exit 1; }
docs=$prefix/share/doc/rptforms/examples
jar=$prefix/share/java/tbrlx20.jar
for file in "$prefix/include/rptc.h" "$prefix/bin/rpt_fontmetrics" "$jar" "$docs/c/invoice.c" \
    "$docs/c/CMakeLists.txt" "$docs/java/Invoice.java" "$libdir/cmake/rptc/rptcConfig.cmake"; do
  [ -e "$file" ] || fail "$file is not installed"
done

# Every library answers to its major version: lib<name>.so -> SONAME lib<name>.so.<major>.
for lib in rptc rptjni rptedcore rptplatform; do
  path=$libdir/lib$lib.so
  if [ ! -e "$path" ]; then
    [ "$lib" = rptplatform ] || fail "lib$lib.so is not installed"
    continue
  fi
  soname=$(objdump -p "$path" | awk '$1 == "SONAME" {print $2}')
  [[ $soname =~ ^lib$lib\.so\.[0-9]+$ ]] || fail "lib$lib.so has SONAME '${soname:-none}'"
  [ -e "$libdir/$soname" ] || fail "$soname is not installed"
done

# librptc's dynamic symbols are exactly the calls rptc.h declares, and they are 34.
declared=$(sed -n 's/^int \(tb[A-Za-z]*\)(.*/\1/p' "$prefix/include/rptc.h" | sort)
exported=$(nm -D --defined-only "$libdir/librptc.so" | awk '{print $NF}' | sort)
[ "$(wc -l <<< "$declared")" = 34 ] || fail "rptc.h declares $(wc -l <<< "$declared") calls, not 34"
diff <(echo "$declared") <(echo "$exported") > "$work/exports.diff" || { cat "$work/exports.diff"; fail "librptc exports other symbols than rptc.h declares"; }

# The report's inputs, with the installed font-metrics writer and the installed font script.
RPT_FONTMETRICS=$prefix/bin/rpt_fontmetrics "$here/../demo_inputs.sh" "$build" "$work"
args=("$work/invoice.tfm" "$work/fonts.cfg")

# The C example through pkg-config, with the compiler of the build (whose sanitizers, if any, the
# package's link flags ask for).
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig:${PKG_CONFIG_PATH:-}"
# shellcheck disable=SC2046
"$cc" -o "$work/invoice-pkgconfig" "$docs/c/invoice.c" $(pkg-config --cflags --libs rptc) -Wl,-rpath,"$libdir"
"$work/invoice-pkgconfig" "${args[@]}" "$work/pkgconfig.pdf"

# The C example through its CMake project and find_package(rptc).
cmake -S "$docs/c" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_BUILD_TYPE=Debug > "$work/cmake-configure.txt"
cmake --build "$work/cmake-build" > "$work/cmake-build.txt"
"$work/cmake-build/invoice" "${args[@]}" "$work/cmake.pdf"

# Both programs ask for the library by its SONAME.
rptc_soname=$(objdump -p "$libdir/librptc.so" | awk '$1 == "SONAME" {print $2}')
for program in invoice-pkgconfig cmake-build/invoice; do
  objdump -p "$work/$program" | grep -qE "NEEDED +$rptc_soname\$" || fail "$program does not need $rptc_soname"
done

# The Java example, compiled against the jar and run with the installed native library.
mkdir -p "$work/java"
javac -encoding UTF-8 -cp "$jar" -d "$work/java" "$docs/java/Invoice.java"
source "$here/../../tests/support/run_jvm.sh"
run_jvm "$libdir/librptjni.so" java -Djava.library.path="$libdir" -cp "$jar:$work/java" Invoice \
  "${args[@]}" "$work/java.pdf"

# The three programs printed the same three invoices.
for pdf in pkgconfig cmake java; do
  file=$work/$pdf.pdf
  [ -s "$file" ] || { fail "$pdf.pdf was not written"; continue; }
  qpdf --check "$file" > "$work/qpdf-$pdf.txt" 2>&1 || { cat "$work/qpdf-$pdf.txt"; fail "qpdf --check $pdf.pdf"; }
  pages=$(pdfinfo "$file" | awk '/^Pages:/{print $2}')
  [ "$pages" = 3 ] || fail "$pdf.pdf has ${pages:-no} pages, not 3"
  pdfinfo "$file" | grep -q "^Title: *請求書 / Invoices$" || fail "$pdf.pdf lacks its title"
  for page in 1 2 3; do
    text=$(pdftotext -f "$page" -l "$page" "$file" - | tr -d ' \n')
    for want in "INV-2026-000$page" "御請求書" "合計"; do
      [[ $text == *"$want"* ]] || fail "$pdf.pdf page $page: '$want' not found"
    done
  done
  pdftotext -layout "$file" "$work/$pdf.txt"
done
for pdf in cmake java; do
  cmp -s "$work/pkgconfig.txt" "$work/$pdf.txt" || fail "the pkg-config and $pdf builds printed different texts"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "install ok"
