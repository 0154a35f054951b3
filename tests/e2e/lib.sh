# Helpers of the end-to-end scripts (tests/e2e/run and its neighbours): the
# display, the program, load, bounded polls, and the closing line CTest and CI read.

passed=0
failed=0
current=""
ztk_pid=""
display_pids=()
load_pids=()

fail() {
  echo "FAIL: ${current:-setup}: $*" >&2
  failed=$((failed + 1))
  [[ -n ${work:-} ]] && import -window root "$work/failure.png" 2>/dev/null && echo "screenshot: $work/failure.png" >&2
  echo "$passed passed, $failed failed"
  exit 1
}

test_case() { current=$1; }
pass() { echo "ok: $current"; passed=$((passed + 1)); }
summary() {
  echo "$passed passed, $failed failed"
  # A clean run leaves nothing behind; a failed one keeps its evidence.
  [[ $failed -eq 0 && -n ${work:-} ]] && rm -rf "$work"
  true
}

cleanup() {
  if [[ -n $ztk_pid ]]; then kill "$ztk_pid" 2>/dev/null || true; fi
  stop_load
  stop_display
}
trap cleanup EXIT
# A command that fails outside any check ends the run under set -e; say which
# and where, rather than ending without a word.
trap 'echo "FAIL: ${current:-setup}: line $LINENO: \"$BASH_COMMAND\" failed" >&2' ERR

# wait_for SECONDS WHAT COMMAND...: polls every 0.2 s.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    (( SECONDS < deadline )) || fail "waited ${seconds}s for $what"
    sleep 0.2
  done
}

# await VAR SECONDS WHAT COMMAND...: polls like wait_for and keeps what the
# command printed the time it succeeded. A window found once may be gone a
# moment later while the window manager reparents it, so the id the test uses
# is the one that was seen, never a second lookup.
await() {
  local var=$1 seconds=$2 what=$3 found
  shift 3
  local deadline=$((SECONDS + seconds))
  until found=$("$@" 2>/dev/null); do
    (( SECONDS < deadline )) || fail "waited ${seconds}s for $what"
    sleep 0.2
  done
  printf -v "$var" '%s' "$found"
}

# answer_until_ended WINDOW KEY WHAT: gives WINDOW the focus and presses KEY
# until the program ends; a key pressed while the dialog is still being
# mapped can be lost, and the test must not depend on that timing.
answer_until_ended() {
  local window=$1 key=$2 what=$3
  local deadline=$((SECONDS + 20))
  until ztk_ended; do
    (( SECONDS < deadline )) || fail "waited 20s for the program to end after $what"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key "$key" >/dev/null 2>&1 || true
    local tick
    for tick in 1 2 3 4 5 6 7 8 9 10; do ztk_ended && break; sleep 0.2; done
  done
}

# start_load N: N processes that keep a processor busy each, for what only
# shows on a loaded machine.
start_load() {
  local i
  for ((i = 0; i < $1; i++)); do
    yes >/dev/null &
    load_pids+=($!)
  done
}

stop_load() {
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  load_pids=()
}

stop_display() {
  for pid in "${display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  display_pids=()
}

# start_display WIDTHxHEIGHT: a new X server of that size with openbox.
start_display() {
  stop_display
  local fd_file=$work/display-$1
  # A file left by an earlier server of the same size would name a display
  # that is gone.
  rm -f "$fd_file"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fd_file" >"$work/xvfb.log" 2>&1 &
  display_pids+=($!)
  wait_for 10 "Xvfb" test -s "$fd_file"
  export DISPLAY=":$(head -1 "$fd_file")"
  openbox >"$work/openbox.log" 2>&1 &
  display_pids+=($!)
  wait_for 10 "openbox" wmctrl -m
}

# start_adapter_display [SCALE]: an X server on the dummy video driver, whose
# output lists 1280x1024 (the desktop's mode), 1024x768 and 800x600 and
# really switches between them, unlike Xvfb; with SCALE 2, for a desktop
# scaled by two, 2560x2048, 2048x1536 and 1600x1200 (the same timings
# doubled, at the same pixel clock). Fails when the server cannot start
# (Xorg wants root or a console here).
start_adapter_display() {
  stop_display
  mkdir -p "$work/xorg.conf.d"
  local modelines names virtual
  if [[ ${1:-1} == 2 ]]; then
    modelines='Modeline "2560x2048" 108.00 2560 2656 2880 3376 2048 2050 2056 2132 +hsync +vsync
  Modeline "2048x1536" 65.00 2048 2096 2368 2688 1536 1542 1554 1612 -hsync -vsync
  Modeline "1600x1200" 40.00 1600 1680 1936 2112 1200 1202 1210 1256 +hsync +vsync'
    names='"2560x2048" "2048x1536" "1600x1200"' virtual="2560 2048"
  else
    modelines='Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync'
    names='"1280x1024" "1024x768" "800x600"' virtual="1280 1024"
  fi
  cat >"$work/xorg.conf" <<CONF
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  $modelines
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes $names
    Virtual $virtual
  EndSubSection
EndSection
CONF
  local fd_file=$work/display-adapter
  rm -f "$fd_file"
  Xorg -displayfd 3 -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" -logfile "$work/xorg.log" \
    -noreset -nolisten tcp 3>"$fd_file" >"$work/xorg.out" 2>&1 &
  display_pids+=($!)
  local deadline=$((SECONDS + 15))
  until [[ -s $fd_file ]]; do
    if (( SECONDS >= deadline )) || ! kill -0 "${display_pids[-1]}" 2>/dev/null; then return 1; fi
    sleep 0.2
  done
  export DISPLAY=":$(head -1 "$fd_file")"
  openbox >"$work/openbox.log" 2>&1 &
  display_pids+=($!)
  wait_for 10 "openbox" wmctrl -m
}

# demo_button LEFT TOP NAME: clicks a button of the demo movie shown with its
# top left corner at LEFT,TOP. Its buttons are 260 x 44, at x 744, from y 96
# down every 56 pixels.
demo_button() {
  local index
  case $3 in
    save) index=0 ;; delete) index=1 ;; fullscreen) index=2 ;;
    speak) index=3 ;; survey) index=4 ;; exit) index=5 ;;
    *) fail "no demo button $3" ;;
  esac
  xdotool mousemove "$(($1 + 874))" "$(($2 + 118 + 56 * index))" click 1
}

# client_geometry WINDOW: its client area on the screen, "X Y WIDTH HEIGHT".
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^ *Width/ {w = $2} /^ *Height/ {h = $2} END {print x, y, w, h}'
}

# The primary output's current mode, as WIDTHxHEIGHT.
current_mode() { xrandr --current | awk '/\*/ { print $1; exit }'; }
mode_is() { [[ $(current_mode) == "$1" ]]; }

# GLib's criticals are programming errors (an object used after it is gone,
# a wrong argument); the program's log must have none.
no_criticals() {
  ! grep -q 'CRITICAL' "$1" || fail "the log has criticals: $(grep -m3 CRITICAL "$1")"
}

# with_movie FOLDER MOVIE: a program folder of its own that plays MOVIE, with
# the program's page and Ruffle.
with_movie() {
  mkdir -p "$1"
  cp "$program/ztk" "$1/"
  ln -sfn "$program/page" "$1/page"
  ln -sfn "$program/ruffle" "$1/ruffle"
  cp "$2" "$1/data"
}

# start_ztk PROGRAM LOG [OPTION...]
start_ztk() {
  "$1" "${@:3}" >"$2" 2>&1 </dev/null &
  ztk_pid=$!
}

ztk_ended() { ! kill -0 "$ztk_pid" 2>/dev/null; }

# The web process of the program that plays the movie, the largest of its
# web processes: WebKit may be starting a spare one beside it, and a process
# killed while WebKit still waits for it to start takes the program with it
# (WebKit's own fault, not the crash of a player a test means).
movie_web_process() {
  ps -o pid=,rss=,args= --ppid "$ztk_pid" | awk '/WebKitWebProcess/ {print $2, $1}' |
    sort -n | tail -1 | cut -d' ' -f2
}

# start_game NAME [ARG...]: the demo movie with saves of its own, its log in
# $work/ztk-NAME.log, the program given ARGs; sets saves, log, left and top.
start_game() {
  export XDG_DATA_HOME=$work/data-$1
  saves=$XDG_DATA_HOME/QRB/Quillmoor2
  log=$work/ztk-$1.log
  start_ztk "$program/ztk" "$log" "${@:2}"
  wait_for 30 "the movie's start-up messages" grep -q 'name=&quot;setOptions&quot;' "$saves/demo-messages"
  await window 10 "the main window" main_window
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$X top=$Y
}

# spoken_is N: the movie has had N speech requests come back.
spoken_is() { grep -q "&gt;$1&lt;" "$saves/demo-spoken"; }

# The main window: visible, of our class, at least the size of the game.
main_window() {
  local id
  for id in $(xdotool search --onlyvisible --class ztk 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if (( WIDTH >= 1024 && HEIGHT >= 768 )); then echo "$id"; return 0; fi
  done
  return 1
}

# A visible window of ours titled exactly $1.
titled_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 | grep .
}

dialog_window() {
  local id
  for id in $(xdotool search --onlyvisible --class ztk 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if (( WIDTH < 600 && HEIGHT < 400 && WIDTH > 100 )); then echo "$id"; return 0; fi
  done
  return 1
}

# screen_pixel_is X Y RRGGBB
screen_pixel_is() {
  local colour
  colour=$(import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}')
  [[ $colour == "#$3" ]]
}

# expect_bytes FILE PRINTF_TEXT
expect_bytes() {
  local expected
  expected=$(printf "$2" | od -An -c)
  [[ $(od -An -c <"$1") == "$expected" ]] || fail "$1 holds $(od -An -c <"$1" | head -3), not $(printf "$2" | od -An -c | head -3)"
}
