# Sourced by tests/win32/run-gui-tests: Wine prefixes for GUI tests, the
# program started in one, and what a test reads and does there.
#
# One prefix TEMPLATE is made per build folder (13 to 17 s) and kept; each
# test gets a copy of it, hard-linked but for the registry files (about
# 0.03 s), with a virtual desktop of the test's size written into the
# registry before any Wine process starts in it: `wine explorer /desktop=`
# would lose the program's exit code, and `wine reg add` would start the
# desktop at the old size.

# gui_template DIR: makes the template once.
gui_template() {
  template=$(realpath -m "$1")
  [[ -f $template/system.reg ]] && return 0
  rm -rf "$template"
  WINEPREFIX=$template wineboot -i >/dev/null 2>&1
  WINEPREFIX=$template wineserver -w
  # No window manager of Wine's own inside the desktop, and a crash ends the
  # program instead of waiting for someone to close the crash dialog.
  cat >>"$template/user.reg" <<'REG'

[Software\\Wine\\X11 Driver]
"Managed"="N"

[Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
}

# gui_prefix NAME WIDTHxHEIGHT: a fresh copy of the template for one test,
# with the program's folder at C:\ZTK. Sets WINEPREFIX and `program`.
gui_prefix() {
  export WINEPREFIX=$work/$1
  rm -rf "$WINEPREFIX"
  cp -al "$template" "$WINEPREFIX"
  # Wine rewrites the registry files in place: each copy has its own.
  for reg in "$template"/*.reg; do
    rm "$WINEPREFIX/${reg##*/}"
    cp "$reg" "$WINEPREFIX/"
  done
  cat >>"$WINEPREFIX/user.reg" <<REG

[Software\\\\Wine\\\\Explorer]
"Desktop"="Default"

[Software\\\\Wine\\\\Explorer\\\\Desktops]
"Default"="$2"
REG
  program=$WINEPREFIX/drive_c/ZTK
  mkdir -p "$program"
  cp "$stage"/* "$program/"
}

# gui_config TEXT: CONFIG\application.ini beside the program, CR LF lines.
gui_config() {
  mkdir -p "$program/CONFIG"
  printf '%s' "$1" | sed 's/$/\r/' >"$program/CONFIG/application.ini"
}

# gui_start [ARG...]: starts the program; its exit code lands in $exit_file.
gui_start() {
  exit_file=$WINEPREFIX/exit-code
  rm -f "$exit_file"
  (
    cd "$program"
    wine 'C:\ZTK\ztk.exe' "$@" >/dev/null 2>&1
    echo $? >"$exit_file"
  ) &
}

# gui_end: ends this test's own Wine processes, and nobody else's.
gui_end() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }

# wait_for_window PATTERN [SECONDS]: until a line of `probe windows` matches
# the extended regular expression; fails after the time (20 s unless told).
wait_for_window() {
  local deadline=$((SECONDS + ${2:-20}))
  while ((SECONDS < deadline)); do
    probe windows | grep -Eq -- "$1" && return 0
    sleep 0.3
  done
  return 1
}

# wait_for_exit [SECONDS]: prints the program's exit code; fails when it is
# still running after the time (20 s unless told).
wait_for_exit() {
  local deadline=$((SECONDS + ${1:-20}))
  while ((SECONDS < deadline)); do
    [[ -f $exit_file ]] && { cat "$exit_file"; return 0; }
    sleep 0.2
  done
  return 1
}

# Processes of this test's prefix whose command line holds the text.
prefix_processes() {
  local pid
  for pid in $(pgrep -f -- "$1" || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
}

failures=0
fail() {
  echo "  failed: $*"
  failures=$((failures + 1))
}
# expect WHAT GOT WANT
expect() {
  [[ $2 == "$3" ]] || fail "$1: got '$2', want '$3'"
}
