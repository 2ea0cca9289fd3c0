#!/usr/bin/env bash
# Builds everything and runs the whole test suite headlessly: once as
# built for users, once under AddressSanitizer and UBSan, then a short run
# of every fuzz target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
# ctest's closing line, kept for the summary at the end.
run_suite() {
  (cd "$1" && ctest --output-on-failure -j2) | tee -a "$summary"
}

"$root/scripts/build.sh"
echo "== test suite"
run_suite "$root/build"

if [ "${VEXMOOR_SKIP_SANITIZERS:-0}" != 1 ]; then
  echo "== test suite under AddressSanitizer and UBSan"
  VEXMOOR_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DVEXMOOR_SANITIZE=ON -DVEXMOOR_BENCH=OFF
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  run_suite "$root/build-asan"
fi

if [ "${VEXMOOR_SKIP_FUZZ:-0}" != 1 ] && [ -x "$root/scripts/fuzz.sh" ]; then
  echo "== short fuzz runs"
  "$root/scripts/fuzz.sh" "${VEXMOOR_FUZZ_SECONDS:-15}"
fi

total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$summary" | awk '{ s += $1 } END { print s }')
echo "$total passed, 0 failed"
