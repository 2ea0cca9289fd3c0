#!/usr/bin/env bash
# Converts a drawing archive on many machines at once with GNU parallel:
# one job per drawing, sent to the machines over ssh, run there by cadconvert,
# its output fetched back. A job log records every drawing, so a run that
# stopped (or drawings that failed) can be resumed with --resume.
#
#   scripts/convert-cluster.sh [-S LOGIN]... [--sshloginfile FILE] [--ssh COMMAND] [--to FORMAT]
#       [--jobs-per-machine N] [--cadconvert PATH] [--joblog FILE] [--resume]
#       -o OUTDIR FILE|FOLDER... [-- CADCONVERT-OPTIONS...]
#
# Logins are GNU parallel's: "host", "user@host", "8/host" (8 jobs there),
# ":" (this machine). Folders are searched recursively for DXF and DWG files;
# a drawing FOLDER/sub/a.dxf gives OUTDIR/sub/a.FORMAT. On another machine a
# job works in a scratch folder of its own (~/.parallel/tmp), which is
# removed afterwards; on this one (":") it reads and writes in place.
# cadconvert must be installed at the same path on all machines, with rsync.
# The exit code is 0 when every drawing was converted or skipped.
set -euo pipefail

usage() {
  sed -n '2,17s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

root="$(cd "$(dirname "$0")/.." && pwd)"
logins=()
login_file=""
ssh_command=""
format="pdf"
per_machine=""
cadconvert=""
joblog=""
resume=0
out=""
inputs=()
extra=()

while [ $# -gt 0 ]; do
  case "$1" in
    -S|--sshlogin) logins+=("$2"); shift 2 ;;
    --sshloginfile|--slf) login_file="$2"; shift 2 ;;
    --ssh) ssh_command="$2"; shift 2 ;;
    --to) format="$2"; shift 2 ;;
    --jobs-per-machine) per_machine="$2"; shift 2 ;;
    --cadconvert) cadconvert="$2"; shift 2 ;;
    --joblog) joblog="$2"; shift 2 ;;
    --resume) resume=1; shift ;;
    -o|--output) out="$2"; shift 2 ;;
    -h|--help) usage ;;
    --) shift; extra=("$@"); break ;;
    -*) echo "convert-cluster: unknown option $1" >&2; usage ;;
    *) inputs+=("$1"); shift ;;
  esac
done

command -v parallel >/dev/null || { echo "convert-cluster: GNU parallel is missing (apt-get install parallel)" >&2; exit 2; }
[ -n "$out" ] || { echo "convert-cluster: say where the outputs go with -o OUTDIR" >&2; exit 2; }
[ ${#logins[@]} -gt 0 ] || [ -n "$login_file" ] || { echo "convert-cluster: name the machines with -S or --sshloginfile" >&2; exit 2; }

case "${format,,}" in
  pdf|png|bmp|svg|dxf) suffix="${format,,}" ;;
  jpeg|jpg) suffix="jpg" ;;
  *) echo "convert-cluster: unknown format $format; use pdf, png, jpeg, bmp, svg or dxf" >&2; exit 2 ;;
esac

if [ -z "$cadconvert" ]; then
  if [ -x "$root/build/bin/cadconvert" ]; then cadconvert="$root/build/bin/cadconvert"
  else cadconvert="$(command -v cadconvert || echo /usr/lib/vexmoor/cadconvert)"; fi
fi

# Jobs run in folders of their own, so a relative program path would not be found.
[[ "$cadconvert" = /* ]] || [ ! -x "$cadconvert" ] || cadconvert="$(cd "$(dirname "$cadconvert")" && pwd)/$(basename "$cadconvert")"

mkdir -p "$out"
out="$(cd "$out" && pwd)"
joblog="${joblog:-$out/.convert-cluster.joblog}"
# GNU parallel resumes by job number, so a resumed run must see the very list the first one saw.
list="$joblog.inputs"

# One record per drawing: its path, a tab, the folder its output goes to. The
# "/./" in each marks where the part copied to another machine begins.
make_list() {
  local input base dir file
  for input in "${inputs[@]}"; do
    if [ -d "$input" ]; then
      base="$(cd "$input" && pwd)"
      find "$base" -type f \( -iname '*.dxf' -o -iname '*.dwg' \) -print0 | sort -z |
        while IFS= read -r -d '' file; do
          dir="$(dirname "${file#"$base"/}")"
          [ "$dir" = "." ] && dir=""
          printf '%s/./%s\t%s/./%s\0' "$base" "${file#"$base"/}" "$out" "$dir"
        done
    elif [ -f "$input" ]; then
      printf '%s/./%s\t%s/./\0' "$(cd "$(dirname "$input")" && pwd)" "$(basename "$input")" "$out"
    else
      echo "convert-cluster: $input: no such file or folder" >&2
      return 1
    fi
  done
}

resume_options=()
if [ "$resume" -eq 1 ]; then
  [ -f "$list" ] && [ -f "$joblog" ] || { echo "convert-cluster: nothing to resume: $joblog or its input list is missing" >&2; exit 2; }
  resume_options=(--resume-failed)
else
  [ ${#inputs[@]} -gt 0 ] || { echo "convert-cluster: name the drawings or folders to convert" >&2; exit 2; }
  make_list > "$list.new"
  mv "$list.new" "$list"
  rm -f "$joblog"
fi

login_options=()
for login in "${logins[@]}"; do login_options+=(-S "$login"); done
[ -n "$login_file" ] && login_options+=(--sshloginfile "$login_file")
[ -n "$per_machine" ] && login_options+=(--jobs "$per_machine")
[ -n "$ssh_command" ] && login_options+=(--ssh "$ssh_command")
progress=()
[ -t 2 ] && progress=(--bar)

# Each job converts one drawing on one core; parallel runs as many jobs on a
# machine as it has cores unless told otherwise. On this machine (":") the
# job reads and writes the real paths; elsewhere the copies in its scratch
# folder, whose output --return brings back. --skip-existing makes a job
# whose output is there already (a run stopped after the copy back) cheap.
# parallel quotes the names it hands rsync for the remote shell itself; newer
# rsync would quote them once more and miss names with spaces.
export RSYNC_OLD_ARGS=1
# One line, so that the job log keeps one line per job.
job='program=$0 path=$1 folder=$2; if [ "$PARALLEL_SSHLOGIN" != ":" ]; then path=$3 folder=$4; fi; shift 4; exec "$program" "$@" -o "$folder" "$path"'
status=0
parallel --will-cite --null --colsep '\t' --keep-order --joblog "$joblog" "${resume_options[@]}" \
  "${login_options[@]}" "${progress[@]}" \
  --workdir ... --transferfile {1} --return "{2}/{1/.}.$suffix" --cleanup \
  -q sh -c "$job" "$cadconvert" {1} {2} '{=1 s:^.*?/\./:: =}' '{=2 s:^.*?/\./::; $_ = "." if $_ eq "" =}' \
  --to "$format" --jobs 1 --skip-existing "${extra[@]}" \
  :::: "$list" || status=$?

# parallel counts a job whose output could not be copied back as done; the
# outputs themselves tell.
missing=0
while IFS=$'\t' read -r -d '' input folder; do
  name="$(basename "$input")"
  [ -f "${folder/\/.\//\/}/${name%.*}.$suffix" ] || missing=$((missing + 1))
done < "$list"
if [ "$missing" -gt 0 ]; then
  echo "convert-cluster: $missing of the drawings have no output in $out (see $joblog); rerun with --resume" >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
