#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Does nothing (and needs no network) when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev
  libsqlite3-dev libtinyxml2-dev libjsoncpp-dev libpoppler-private-dev qpdf
  libgtest-dev libgmock-dev libbenchmark-dev python3-ezdxf
  clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool fonts-noto-cjk
  parallel rsync openssh-client
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Node.js 20 or later runs the DWG reader; one installed from elsewhere, with its own npm, is fine too.
command -v node >/dev/null 2>&1 || command -v nodejs >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The DWG reader's locked modules go into the application folder beside its
# script; again only when they are missing or the lock file changed.
root="$(cd "$(dirname "$0")/.." && pwd)"
dwg_source="$root/cadengine/io/dwg/node"
dwg_target="${VEXMOOR_BUILD_DIR:-$root/build}/bin/dwg"
if ! cmp -s "$dwg_source/package-lock.json" "$dwg_target/node_modules/.cadengine-lock"; then
  echo "Installing the DWG reader's modules into $dwg_target"
  mkdir -p "$dwg_target"
  cp "$dwg_source/package.json" "$dwg_source/package-lock.json" "$dwg_target/"
  (cd "$dwg_target" && npm ci --omit=dev --no-audit --no-fund --loglevel=error)
  cp "$dwg_source/package-lock.json" "$dwg_target/node_modules/.cadengine-lock"
fi
node_major="$( (node --version 2>/dev/null || nodejs --version 2>/dev/null) | sed -n 's/^v\([0-9]*\)\..*/\1/p' || true)"
if [ "${node_major:-0}" -lt 20 ]; then
  echo "warning: DWG reading needs Node.js 20 or later; found ${node_major:-none}" >&2
fi
