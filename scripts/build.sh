#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (the
# application folder is build/bin). Extra arguments go to cmake's configure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${VEXMOOR_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# Paths under the checkout are hashed relative to it, so another clone of the
# same sources hits the same cache entries.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
