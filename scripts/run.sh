#!/usr/bin/env bash
# Builds the program and starts it, with an optional drawing path. Without a
# display it starts a virtual one (Xvfb) and says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=":${VEXMOOR_XVFB_DISPLAY:-99}"
  echo "No display found: starting the program on the virtual display $display (Xvfb)."
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
"$root/build/bin/vexmoor" "$@"
