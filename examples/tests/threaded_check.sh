#!/usr/bin/env bash
# Prepares the sample form, fonts and images, then prints many jobs in many threads.
#   examples/tests/threaded_check.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out"
"$here/bench/prepare.sh" "$build" "$out"
"$build/examples/threaded_jobs_test" "$out"
