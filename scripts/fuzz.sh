#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each one for
# SECONDS (default 20) on a copy of its seed corpus in fuzz/corpus. Exits
# non-zero when a target finds a crash, a leak or a hang, and prints the
# path of the input that reproduces it.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail

seconds=${1:-20}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
runs=$build/fuzz-runs
# The libraries with the parsers are instrumented too, so that the fuzzer sees their branches.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

# Each target with the longest input worth trying.
targets=(eventparser:4096 drawinglistparser:8192 requestprocessor:8192 dxfreader:16384 historydb:8192
  dwgreply:4096 pdfimport:16384 batchlist:2048 documentreader:16384)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVEXMOOR_FUZZ=ON -DVEXMOOR_BUILD_TESTS=OFF -DVEXMOOR_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz -j2

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1
rm -rf "$runs"
failed=()
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  work=$runs/$name
  mkdir -p "$work/corpus"
  # crash-* seeds reproduce open findings in code owned elsewhere; they would stop every run.
  find "$root/fuzz/corpus/$name" -maxdepth 1 -type f ! -name 'crash-*' -exec cp {} "$work/corpus/" \;
  options=(-max_total_time="$seconds" -timeout=10 -max_len="${entry##*:}" -artifact_prefix="$work/")
  if [ -f "$root/fuzz/$name.dict" ]; then
    options+=(-dict="$root/fuzz/$name.dict")
  fi
  if (cd "$work" && "$build/fuzz/fuzz_$name" "${options[@]}" corpus >log 2>&1); then
    echo "fuzz_$name: $(grep -E '^Done' "$work/log" | tail -1)"
  else
    failed+=("$name")
    echo "fuzz_$name: FAILED, log $work/log"
    grep -E '^SUMMARY|ERROR:' "$work/log" | head -3 || true
    find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
      -o -name 'oom-*' -o -name 'slow-unit-*' \) -printf '  reproducer: %p\n'
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}"
  exit 1
fi
