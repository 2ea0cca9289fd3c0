#!/usr/bin/env bash
# Figures for a person, not a test: opening the DWG samples with one reader
# process per drawing (CADENGINE_DWG_READER=per-file, the way before the
# reader pool) and with the kept reader, side by side in one run: through the
# engine's loader (cadengine_dwg_bench, the GUI's path) and through
# cadconvert (--to dxf, one run per sample, then one run over 100 drawings).
#
#   cadengine/bench/dwgbench.sh [BUILD_DIR] [SAMPLE_FOLDER]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
samples="${2:-$root/../shared/fixtures/dwg}"
[ -d "$samples" ] || { echo "no DWG samples at $samples" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The bench program lies outside the application folder, where the reader's script is.
export CADENGINE_DWG_SCRIPT="$build/bin/dwg/dwg2dxf.mjs"

echo "## engine loader (GUI path), median of 3"
"$build/bench/cadengine_dwg_bench" "$samples" 3

# Milliseconds of one cadconvert run.
run_ms() {
  local mode=$1; shift
  local start end
  start=$(date +%s%N)
  CADENGINE_DWG_READER=$mode "$build/bin/cadconvert" --to dxf --overwrite -o "$work/out" "$@" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

echo
echo "## cadconvert --to dxf, one drawing per run"
echo "| drawing | per-file process | kept reader |"
echo "|---|---|---|"
for file in "$samples"/*.dwg; do
  echo "| \`$(basename "$file")\` | $(run_ms per-file "$file") ms | $(run_ms pool "$file") ms |"
done

mkdir -p "$work/batch"
for i in $(seq 1 100); do cp "$samples/sample_2018.dwg" "$work/batch/drawing$i.dwg"; done
echo
echo "## cadconvert --to dxf over 100 x sample_2018.dwg"
echo "per-file process: $(run_ms per-file "$work/batch") ms"
echo "kept reader: $(run_ms pool "$work/batch") ms"
echo "one drawing, kept reader: $(run_ms pool "$samples/sample_2018.dwg") ms"
