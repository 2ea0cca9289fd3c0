#!/usr/bin/env bash
# Builds everything, then runs every benchmark headlessly in a temporary
# profile and prints the results. Extra arguments go to the window
# benchmarks (Google Benchmark flags, e.g. --benchmark_filter=Poll);
# VEXMOOR_STARTUP_RUNS sets the number of measured program starts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${VEXMOOR_BUILD_DIR:-$root/build}"
# The build talks on stderr, so that stdout carries only the results.
VEXMOOR_BUILD_DIR="$build_dir" "$root/scripts/build.sh" >&2

profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
mkdir -p "$profile"/{data,config,cache,runtime}
chmod 700 "$profile/runtime"
export HOME="$profile" XDG_DATA_HOME="$profile/data" XDG_CONFIG_HOME="$profile/config" \
       XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime"
export QT_QPA_PLATFORM=offscreen BRENLOW_NONINTERACTIVE=1 LANG=C.UTF-8 LC_ALL=C.UTF-8

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo
"$build_dir/bench/ui_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
echo
"$build_dir/bench/startup_bench" --runs "${VEXMOOR_STARTUP_RUNS:-20}"
