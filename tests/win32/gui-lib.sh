# Sourced by tests/win32/run-gui-tests after tests/win32/test-prefixes: the
# program started in a prefix of the test's own, and what a test reads and
# does there.

# gui_prefix NAME WIDTHxHEIGHT [STANDIN_DLL]: a fresh copy of the build's
# template for one test, with the Flash stand-in registered when given and
# a virtual desktop of that size, and the program's folder at C:\ZTK. Sets
# WINEPREFIX and `program`.
gui_prefix() {
  if [[ -n ${3:-} ]]; then
    copy_flash_prefix "$template" "$work/$1" "$3" "$2"
  else
    copy_prefix "$template" "$work/$1" "$2"
  fi
  export WINEPREFIX=$work/$1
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
  # Wine's first processes in a new prefix (its server, services and the
  # desktop) must be up before two programs start at once: the program and
  # the probe starting together in a fresh prefix now and then hung both.
  probe screen >/dev/null
  (
    cd "$program"
    # Whatever the code, a crash's too, it is written down.
    wine 'C:\ZTK\ztk.exe' "$@" >/dev/null 2>&1 && code=0 || code=$?
    echo "$code" >"$exit_file"
  ) &
}

# gui_end: ends this test's own Wine processes, and nobody else's, while
# the X server is still there to take their windows down.
gui_end() {
  [[ -n ${WINEPREFIX:-} ]] && end_prefix "$WINEPREFIX"
  unset WINEPREFIX
}

# What a failure message shows: the windows on the screen and, once the
# program has ended, its exit code.
gui_state() {
  local pid processes=""
  for pid in $(prefix_processes .); do processes+="$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null);"; done
  echo "windows [$(probe windows | grep '^window' | tr '\n' ';')] exit code [$(cat "$exit_file" 2>/dev/null)]" \
    "processes [$processes]"
}

probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }

# wait_for_window PATTERN [SECONDS]: until a line of `probe windows` matches
# the extended regular expression; fails after the time (120 s unless told:
# a bound for a machine under load, not a speed the test asks for).
wait_for_window() {
  local deadline=$((SECONDS + ${2:-120}))
  while ((SECONDS < deadline)); do
    probe windows | grep -Eq -- "$1" && return 0
    sleep 0.3
  done
  return 1
}

# wait_for_colour LEFT TOP WIDTH HEIGHT RRGGBB: until some pixel of the
# screen rectangle has the colour (a window is shown before it is drawn).
wait_for_colour() {
  local deadline=$((SECONDS + 120))
  while ((SECONDS < deadline)); do
    (($(probe colour "$@") > 0)) && return 0
    sleep 0.3
  done
  return 1
}

# wait_for_exit [SECONDS]: prints the program's exit code; fails when it is
# still running after the time (120 s unless told).
wait_for_exit() {
  local deadline=$((SECONDS + ${1:-120}))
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
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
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

# The Flash stand-in plays the program's `data` as a movie script, one step a
# line, and logs every call it receives to C:\standin.log of the prefix.
standin_movie() {
  printf '%s\n' "$@" | sed 's/$/\r/' >"$program/data"
  export ZTK_STANDIN_LOG='C:\standin.log'
  standin_log=$WINEPREFIX/drive_c/standin.log
  rm -f "$standin_log"
}

# A request of the movie as the Flash control delivers it: the command
# element's text escaped once, as the argument of `command`.
command_request() {
  local text=$1
  # Quoted, or bash 5.2 would put the matched text in place of each '&'.
  text=${text//&/"&amp;"}
  text=${text//</"&lt;"}
  text=${text//>/"&gt;"}
  text=${text//\"/"&quot;"}
  printf 'call <invoke name="command" returntype="xml"><arguments><string>%s</string></arguments></invoke>' "$text"
}

# wait_for_log TEXT [SECONDS]: until a line of the stand-in's log holds TEXT
# (120 s at most unless told).
wait_for_log() {
  local deadline=$((SECONDS + ${2:-120}))
  while ((SECONDS < deadline)); do
    grep -qF -- "$1" "$standin_log" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

# The save folder in the prefix: the user's application data, QRB\Quillmoor2.
save_folder() { echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/QRB/Quillmoor2"; }

# expect_bytes FILE PRINTF_FORMAT: the file holds exactly these bytes.
expect_bytes() {
  local want got
  want=$(printf "$2" | od -An -c | tr -s ' \n' ' ')
  got=$(od -An -c "$1" 2>/dev/null | tr -s ' \n' ' ') || got="(missing)"
  [[ $got == "$want" ]] || fail "bytes of ${1##*/}: got '$got', want '$want'"
}

# The main window's client-area origin on the screen.
main_origin() {
  local line
  line=$(probe windows | grep -m1 '^window ZtkMainWindow|') || return 1
  IFS='|' read -r _ _ origin _ <<<"$line"
  echo "${origin/,/ }"
}
