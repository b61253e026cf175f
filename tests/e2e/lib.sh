# Shared by the end-to-end scripts: a private X server, folders and settings, starting the window
# program, waiting for windows, and cleaning up only what the script started.
# Exit code 77 means "skipped" to CTest.

need() { command -v "$1" >/dev/null 2>&1 || { echo "skipped: $1 is not installed"; exit 77; }; }
need Xvfb
need xdotool
need import
need xwininfo

PROGRAM="$1"
[ -x "$PROGRAM" ] || { echo "no program: $PROGRAM"; exit 1; }
WORK="$(mktemp -d)"
chmod 700 "$WORK"
mkdir -m 700 "$WORK/run" "$WORK/config" "$WORK/state"
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state"
export KOLM_E2E_SETTINGS="$WORK/kolmeditor.ini"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
# Only the private server below: cleaning up must never find windows on the user's display.
unset QT_IM_MODULE XMODIFIERS DISPLAY
PIDS=()
XVFB_PID=""

cleanup() {
  # The copies the program started itself are found through their windows.
  if [ -n "${DISPLAY:-}" ]; then
    for w in $(xdotool search --name '^KolmEditor' 2>/dev/null); do
      p=$(xdotool getwindowpid "$w" 2>/dev/null) && PIDS+=("$p")
    done
  fi
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# What the program and the X server said, for a failure to be understood from the test output.
show_logs() {
  echo "---- program log ----"
  cat "$WORK/program.log" 2>/dev/null
  echo "---- Xvfb log ----"
  cat "$WORK/xvfb.log" 2>/dev/null
}

fail() { echo "FAILED: $*"; shot "failure"; show_logs; exit 1; }

# How long a wait for a state may take before the test fails: generous, for a busy machine; a
# passing test never waits it out.
WAIT=60

# The X server. -noreset: by default it resets whenever its last client leaves, and each xdotool
# call of a wait loop is such a client; a program connecting during a reset is dropped and aborts.
# The program starts only once the server answers.
start_x() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  local deadline=$((SECONDS + WAIT))
  until [ -s "$WORK/display" ]; do
    kill -0 "$XVFB_PID" 2>/dev/null || { echo "skipped: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 77; }
    [ $SECONDS -lt $deadline ] || fail "Xvfb gave no display number"
    sleep 0.05
  done
  export DISPLAY=":$(head -1 "$WORK/display")"
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "the X server $DISPLAY does not answer"
    sleep 0.05
  done
}

# start_editor FILE... : runs the program in the background, remembers its pid.
start_editor() {
  "$PROGRAM" "$@" >>"$WORK/program.log" 2>&1 &
  PIDS+=($!)
}

# program_alive : a program this script started still runs.
program_alive() {
  local p
  for p in "${PIDS[@]}"; do kill -0 "$p" 2>/dev/null && return 0; done
  return 1
}

# until_state SECONDS COMMAND... : runs COMMAND until it succeeds. False once the seconds have
# passed, or once no program of this script runs any more (no state can come then; COMMAND is
# tried once more after the last one ended).
until_state() {
  local deadline=$((SECONDS + $1)) alive
  shift
  while :; do
    program_alive && alive=1 || alive=0
    "$@" && return 0
    [ $alive = 1 ] && [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# wait_window REGEX [SECONDS] : prints the id of the first window whose name matches.
window_named() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$w" ] && echo "$w"
}
wait_window() { until_state "${2:-$WAIT}" window_named "$1"; }

# wait_gone WINDOW [SECONDS]
wait_gone() {
  local deadline=$((SECONDS + ${2:-$WAIT}))
  while [ $SECONDS -lt $deadline ]; do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# wait_bytes FILE EXPECTED [SECONDS] : waits until FILE holds exactly the bytes of EXPECTED.
wait_bytes() { until_state "${3:-$WAIT}" cmp -s "$1" "$2"; }

focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }

# position WINDOW : "x y" of the window on the screen.
position() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }

# shot NAME : a screenshot of the whole screen into the build folder, for looking at.
shot() { [ -n "${DISPLAY:-}" ] && import -window root "${KOLM_E2E_OUT:-$WORK}/$(basename "$0" .sh)-$1.png" 2>/dev/null; true; }

# type_path TEXT : types into the focused file dialog and accepts it.
type_path() { xdotool type --delay 20 "$1"; sleep 0.2; xdotool key Return; }

# A code page 932 file of two lines: 日本語の文章です。 / abc
sjis_bytes() { printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42\r\nabc\r\n'; }
sjis_sample() { sjis_bytes >"$1"; }

# stacking : the editor windows from the top of the stack down.
stacking() { xwininfo -root -children | awk '/"KolmEditor - /{print $1}' | while read -r id; do printf '%d\n' "$id"; done; }

# ---- The window's state, as the test launcher writes it to KOLM_E2E_DUMP ----
use_dump() { export KOLM_E2E_DUMP="$WORK/dump"; }
# dump_get KEY : the value of the first line KEY=...
dump_get() { [ -f "$KOLM_E2E_DUMP" ] && sed -n "s/^$1=//p" "$KOLM_E2E_DUMP" | head -1; }
# wait_dump KEY VALUE [SECONDS]
dump_is() { [ "$(dump_get "$1")" = "$2" ]; }
wait_dump() { until_state "${3:-$WAIT}" dump_is "$1" "$2"; }
# wait_dump_match KEY REGEX [SECONDS] (grep -E)
dump_matches() { dump_get "$1" | grep -Eq -- "$2"; }
wait_dump_match() { until_state "${3:-$WAIT}" dump_matches "$1" "$2"; }
# hex_of : the bytes of stdin as the dump's lower-case hex
hex_of() { od -An -v -tx1 | tr -d ' \n'; }
# Qt's warnings so far must be none.
no_warnings() { [ "$(dump_get warnings)" = "0" ] || fail "Qt warnings: $(sed -n 's/^warning=//p' "$KOLM_E2E_DUMP")"; }

# artefact NAME [GEOMETRY] : a screenshot kept in the build folder (artefacts/NAME.png); with a
# geometry (WxH+X+Y) only that part of the screen.
ARTEFACTS="${KOLM_E2E_OUT:-$WORK}/artefacts"
artefact() {
  mkdir -p "$ARTEFACTS"
  import -window root "$ARTEFACTS/$1.png" 2>/dev/null || fail "no screenshot"
  [ -n "${2:-}" ] && mogrify -crop "$2" +repage "$ARTEFACTS/$1.png"
  true
}
# nonblank FILE GEOMETRY BACKGROUND : the number of pixels of FILE's part GEOMETRY (WxH+X+Y) that
# differ from BACKGROUND (an ImageMagick colour) by more than a little.
nonblank() {
  convert "$1" -crop "$2" +repage -fuzz 12% -fill black +opaque "$3" -fill white -opaque "$3" -negate \
    -format '%[fx:round(mean*w*h)]' info:
}
# pixel FILE X Y : the colour of one pixel, as ImageMagick writes it
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

start_x
