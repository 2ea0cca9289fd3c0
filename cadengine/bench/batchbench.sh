#!/usr/bin/env bash
# Figures for a person, not a test: converts an archive of COUNT drawings
# (default 1,000: copies of four small DXF drawings this script writes) to
# PDF with cadconvert --jobs 1 and --jobs 2 (one process, threads), and
# through scripts/convert-cluster.sh with this machine as its only one
# (GNU parallel, one cadconvert process per drawing). Prints wall time,
# drawings a second, speed-up over --jobs 1, and the machine's load average
# before each run, since other work on the machine skews the figures.
#
#   cadengine/bench/batchbench.sh [BUILD_DIR] [COUNT]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
count="${2:-1000}"
cadconvert="$build/bin/cadconvert"
[ -x "$cadconvert" ] || { echo "build cadconvert first: cmake --build $build --target cadconvert" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/archive" "$work/home"

# Four small drawings of 50 to 400 entities: lines, circles, arcs, polylines and texts.
python3 - "$work/seed" <<'PY'
import os, random, sys
folder = sys.argv[1]
os.makedirs(folder)
for n, count in enumerate((50, 100, 200, 400)):
    r = random.Random(n)
    out = ["0\nSECTION\n2\nENTITIES\n"]
    for i in range(count):
        x, y, kind = r.uniform(0, 1000), r.uniform(0, 1000), i % 5
        if kind < 2:
            out.append("0\nLINE\n8\n0\n10\n%g\n20\n%g\n11\n%g\n21\n%g\n" % (x, y, x + r.uniform(0, 80), y + r.uniform(0, 80)))
        elif kind == 2:
            out.append("0\nCIRCLE\n8\n0\n10\n%g\n20\n%g\n40\n%g\n" % (x, y, 1 + r.uniform(0, 20)))
        elif kind == 3:
            out.append("0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n%g\n20\n%g\n42\n0.5\n10\n%g\n20\n%g\n10\n%g\n20\n%g\n"
                       % (x, y, x + 30, y, x + 15, y + 20))
        else:
            out.append("0\nTEXT\n8\n0\n10\n%g\n20\n%g\n40\n5\n1\nItem %d\n" % (x, y, i))
    out.append("0\nENDSEC\n0\nEOF\n")
    open(os.path.join(folder, "seed%d.dxf" % n), "w").write("".join(out))
PY
for i in $(seq 1 "$count"); do
    cp "$work/seed/seed$((i % 4)).dxf" "$work/archive/drawing$(printf '%05d' "$i").dxf"
done

load() { cut -d' ' -f1-3 /proc/loadavg; }

baseline=""
# run NAME OUTDIR COMMAND...: one timed run into an empty output folder; the
# processor time (user + system, children included) shows whether the work
# was spread over the cores even when the machine's other load left no spare ones.
run() {
    local name="$1" out="$2"; shift 2
    rm -rf "$out"
    local before status=0
    before="$(load)"
    local TIMEFORMAT='%R %U %S'
    { time "$@" > "$work/log" 2>&1 || status=$?; } 2> "$work/time"
    local made
    made=$(find "$out" -name '*.pdf' | wc -l)
    read -r real user sys < "$work/time"
    [ -n "$baseline" ] || baseline=$real
    [ "$status" -eq 0 ] && [ "$made" -eq "$count" ] || { echo "$name: exit $status, $made of $count outputs" >&2; tail -3 "$work/log" >&2; }
    awk -v name="$name" -v real="$real" -v cpu="$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" \
        -v n="$count" -v base="$baseline" -v load="$before" 'BEGIN {
        printf "%-34s %6.1f s  %6.1f drawings/s  speed-up %.2f  cpu %6.1f s  (load before: %s)\n",
               name, real, n / real, base / real, cpu, load }'
}

export QT_QPA_PLATFORM=offscreen
echo "$count drawings to PDF (A4) on $(nproc) cores; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
run "cadconvert --jobs 1" "$work/out1" "$cadconvert" --to pdf --jobs 1 -o "$work/out1" "$work/archive"
run "cadconvert --jobs 2" "$work/out2" "$cadconvert" --to pdf --jobs 2 -o "$work/out2" "$work/archive"
if command -v parallel > /dev/null; then
    run "convert-cluster.sh -S : (2 jobs)" "$work/out3" env HOME="$work/home" \
        "$root/scripts/convert-cluster.sh" -S 2/: --cadconvert "$cadconvert" -o "$work/out3" "$work/archive"
else
    echo "convert-cluster.sh: GNU parallel is not installed (apt-get install parallel)"
fi
