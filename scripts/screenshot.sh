#!/usr/bin/env bash
# Takes a screenshot of the program under Xvfb: screenshot.sh OUT.png LANGUAGE [DRAWING]
# Needs ImageMagick's import (apt-get install imagemagick). Uses a temporary profile.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"; language="$2"; drawing="${3:-}"
work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$root/build/bin" "$work/app"
printf '[config]\nlanguage=%s\n' "$language" > "$work/app/start.ini"
mkdir -p "$work/home" "$work/run" && chmod 700 "$work/run"
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x860x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
sleep 1
HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  XDG_RUNTIME_DIR="$work/run" DISPLAY="$display" BRENLOW_NONINTERACTIVE=1 \
  "$work/app/vexmoor" ${drawing:+"$drawing"} >/dev/null 2>&1 & app=$!
sleep "${VEXMOOR_SHOT_DELAY:-5}"
DISPLAY="$display" import -window root "$out"
