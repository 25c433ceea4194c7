# Sourced by the test scripts that check PDFs, like the EXPECT_PDF_VALID of the C++ tests.
#   pdf_valid FILE   qpdf --check passes and mutool draws every page without a warning;
#                    prints what the tools found and returns 1 otherwise.
pdf_valid() {
  local pdf=$1 out warnings
  out=$(qpdf --check "$pdf" 2>&1) || { printf '%s\n' "$out"; echo "qpdf --check failed: $pdf"; return 1; }
  # A build without colour management says so for every document; that is no fault of the file.
  warnings=$(mutool draw -o /dev/null "$pdf" 2>&1 | grep -E '^(warning|error):' | grep -v 'ICC support is not available' || true)
  [ -z "$warnings" ] || { printf '%s\n' "$warnings"; echo "mutool draw warned: $pdf"; return 1; }
  return 0
}
