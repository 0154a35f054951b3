# Helpers of the desktop benchmarks (bench/desktop/run and engine): a display,
# process trees, CPU and memory counters, and the heavy movie's speed.
# Expects $work (a scratch folder) and the array pids (killed at exit).

hz=$(getconf CLK_TCK)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$work/display")"
}

descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}

tree() { echo "$1"; descendants "$1"; }

cpu_ticks() {
  local total=0 pid fields
  for pid in "$@"; do
    fields=$(cut -d')' -f2 "/proc/$pid/stat" 2>/dev/null) || continue
    set -- $fields
    total=$((total + ${12} + ${13}))
  done
  echo "$total"
}

peak_kib() {
  local total=0 pid value
  for pid in "$@"; do
    value=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || continue
    total=$((total + ${value:-0}))
  done
  echo "$total"
}

# wait_for_file NAME FILE SECONDS: polls every 5 ms, as start-up is timed by it.
wait_for_file() {
  local deadline=$((SECONDS + $3))
  until [[ -s $2 ]]; do
    (( SECONDS < deadline )) || { echo "$1: nothing in $2 after $3 s" >&2; exit 1; }
    sleep 0.005
  done
}

# A program folder whose movie is MOVIE: the executable copied, the page and
# Ruffle linked. make_program_folder PROGRAM_FOLDER MOVIE TARGET
make_program_folder() {
  mkdir -p "$3"
  cp "$1/ztk" "$3/"
  ln -sfn "$1/page" "$3/page"
  ln -sfn "$1/ruffle" "$3/ruffle"
  cp "$2" "$3/data"
}

# The heavy movie's batches as "N MS" lines, from the save folder of ztk or
# the calls file of the bare host: heavy_batches PATH
heavy_batches() {
  if [[ -d $1 ]]; then
    local file
    for file in "$1"/heavy-*; do
      [[ -e $file ]] || continue
      echo "${file##*/heavy-} $(grep -o 'ms=[0-9]*' "$file" | head -1 | cut -d= -f2)"
    done
  elif [[ -f $1 ]]; then
    sed -n 's/.*fileName="heavy-\([0-9]*\)".* ms=\([0-9]*\).*/\1 \2/p' "$1"
  fi
}

# heavy_fps PATH FIRST LAST: frames a second over batches FIRST..LAST (100
# frames each), or nothing while LAST has not been reported.
heavy_fps() {
  heavy_batches "$1" | awk -v first="$2" -v last="$3" '
    $1 >= first && $1 <= last && $2 > 0 { ms += $2; n++ }
    END { if (n == last - first + 1) printf "%.2f\n", n * 100 * 1000 / ms }'
}

# batch_reported REPORTS N: true once the heavy movie has reported batch N.
batch_reported() {
  if [[ -d $1 ]]; then [[ -s $1/heavy-$2 ]]; else grep -q "fileName=\"heavy-$2\"" "$1" 2>/dev/null; fi
}

# measure_heavy NAME REPORTS COMMAND...: runs the heavy movie until its
# fourth batch; prints the frames a second of batches 2-4 (the first holds
# the engine's warm-up), of batch 1 alone, of batches 2-4 per second of
# CPU that the host and its processes used meanwhile (which a machine busy
# with other work disturbs much less than the time), and the mean of the
# host's and its processes' summed PSS (MiB) from start to the fourth batch:
# a busy movie makes garbage fast, so this shows what the engine's heap
# sizing holds.
measure_heavy() {
  local name=$1 reports=$2
  shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  rm -f "$work/stop-heavy-sampling"
  "$here/pss_sampler" "$pid" "$work/stop-heavy-sampling" 0.25 >"$work/heavy-pss.json" &
  local sampler=$!
  local deadline=$((SECONDS + 180)) first last
  until batch_reported "$reports" 1; do
    (( SECONDS < deadline )) || { echo "$name: the heavy movie reported no first batch in 180 s" >&2; exit 1; }
    sleep 0.02
  done
  first=$(cpu_ticks $(tree "$pid"))
  until batch_reported "$reports" 4; do
    (( SECONDS < deadline )) || { echo "$name: the heavy movie reported no fourth batch in 180 s" >&2; exit 1; }
    sleep 0.02
  done
  last=$(cpu_ticks $(tree "$pid"))
  touch "$work/stop-heavy-sampling"
  wait "$sampler"
  kill $(tree "$pid") 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$(heavy_fps "$reports" 2 4) $(heavy_fps "$reports" 1 1)" \
    "$(python3 -c "print(round(300 * $hz / max($last - $first, 1), 2))")" \
    "$(python3 -c "import json; print(json.load(open('$work/heavy-pss.json'))['mean_mib'])")"
}
