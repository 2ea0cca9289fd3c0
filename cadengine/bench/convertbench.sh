#!/usr/bin/env bash
# Figures for a person, not a test: converts a drawing of COUNT entities
# (default 100,000; the entity mix of cadengine_bench: lines, circles, arcs,
# bulged polylines, texts and block references on ten layers) to PDF and to
# PNG with cadconvert, and to PDF with LibreCAD's dxf2pdf (Debian's librecad,
# run offscreen) on the same file. Prints the fastest of three runs of each.
#
#   cadengine/bench/convertbench.sh [BUILD_DIR] [COUNT]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
count="${2:-100000}"
cadconvert="$build/bin/cadconvert"
[ -x "$cadconvert" ] || { echo "build cadconvert first: cmake --build $build --target cadconvert" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
drawing="$work/bench$count.dxf"

python3 - "$drawing" "$count" <<'PY'
import random, sys
path, count = sys.argv[1], int(sys.argv[2])
r = random.Random(7)
out = ["0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n",
       "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"]
out += ["0\nLAYER\n2\nL%d\n70\n0\n62\n%d\n6\nCONTINUOUS\n" % (i, i + 1) for i in range(10)]
out.append("0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nMARK\n70\n0\n10\n0\n20\n0\n"
           "0\nLINE\n8\n0\n10\n-2\n20\n0\n11\n2\n21\n0\n0\nLINE\n8\n0\n10\n0\n20\n-2\n11\n0\n21\n2\n"
           "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1.5\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n")
for i in range(count):
    x, y, layer, kind = r.uniform(0, 10000), r.uniform(0, 10000), "L%d" % (i % 10), i % 10
    if kind < 3:
        out.append("0\nLINE\n8\n%s\n10\n%g\n20\n%g\n11\n%g\n21\n%g\n" % (layer, x, y, x + r.uniform(0, 40), y + r.uniform(0, 40)))
    elif kind == 3:
        out.append("0\nCIRCLE\n8\n%s\n10\n%g\n20\n%g\n40\n%g\n" % (layer, x, y, 1 + r.uniform(0, 10)))
    elif kind == 4:
        out.append("0\nARC\n8\n%s\n10\n%g\n20\n%g\n40\n5\n50\n30\n51\n200\n" % (layer, x, y))
    elif kind < 7:
        out.append("0\nLWPOLYLINE\n8\n%s\n90\n4\n70\n1\n10\n%g\n20\n%g\n10\n%g\n20\n%g\n42\n0.4\n10\n%g\n20\n%g\n10\n%g\n20\n%g\n"
                   % (layer, x, y, x + 10, y, x + 10, y + 8, x, y + 8))
    elif kind == 7:
        out.append("0\nTEXT\n8\n%s\n10\n%g\n20\n%g\n40\n2.5\n1\nPart %d\n" % (layer, x, y, i))
    else:
        out.append("0\nINSERT\n8\n%s\n2\nMARK\n10\n%g\n20\n%g\n50\n%d\n41\n2\n42\n2\n" % (layer, x, y, i % 360))
out.append("0\nENDSEC\n0\nEOF\n")
open(path, "w").write("".join(out))
PY

# The fastest of three runs, in milliseconds; the output file must be there and not empty.
fastest() {
    local output="$1"; shift
    local best=""
    for _ in 1 2 3; do
        rm -f "$output"
        local start end
        start=$(date +%s%N)
        "$@" > "$work/log" 2>&1 || { echo "failed: $*" >&2; tail -5 "$work/log" >&2; echo "failed"; return; }
        end=$(date +%s%N)
        [ -s "$output" ] || { echo "no output from: $*" >&2; echo "no output"; return; }
        local ms=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best ms, $(( $(stat -c %s "$output") / 1024 )) KB"
}

export QT_QPA_PLATFORM=offscreen
echo "drawing: $count entities, $(( $(stat -c %s "$drawing") / 1024 / 1024 )) MB of DXF; $(nproc) cores"
echo "cadconvert --to pdf (A4):         $(fastest "$work/cc/bench$count.pdf" "$cadconvert" --to pdf --overwrite -o "$work/cc" "$drawing")"
echo "cadconvert --to png (1920x1080):  $(fastest "$work/cc/bench$count.png" "$cadconvert" --to png --overwrite -o "$work/cc" "$drawing")"
if command -v librecad > /dev/null; then
    mkdir -p "$work/lc"
    echo "librecad dxf2pdf -a (A4, fit):    $(fastest "$work/lc/bench$count.pdf" librecad dxf2pdf -a -t "$work/lc" "$drawing")"
    echo "($(dpkg-query -W -f='librecad ${Version}' librecad 2>/dev/null || echo librecad))"
else
    echo "librecad dxf2pdf: not installed (apt-get install --no-install-recommends librecad)"
fi
