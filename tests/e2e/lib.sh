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
mkdir -m 700 "$WORK/run" "$WORK/config"
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" KOLM_E2E_SETTINGS="$WORK/kolmeditor.ini"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
unset QT_IM_MODULE XMODIFIERS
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

fail() { echo "FAILED: $*"; shot "failure"; exit 1; }

start_x() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  exec 3>&-
  [ -s "$WORK/display" ] || { echo "skipped: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 77; }
  export DISPLAY=":$(head -1 "$WORK/display")"
}

# start_editor FILE... : runs the program in the background, remembers its pid.
start_editor() {
  "$PROGRAM" "$@" >>"$WORK/program.log" 2>&1 &
  PIDS+=($!)
}

# wait_window REGEX [SECONDS] : prints the id of the first window whose name matches.
wait_window() {
  local deadline=$((SECONDS + ${2:-15})) w
  while [ $SECONDS -lt $deadline ]; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_gone WINDOW [SECONDS]
wait_gone() {
  local deadline=$((SECONDS + ${2:-15}))
  while [ $SECONDS -lt $deadline ]; do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# wait_bytes FILE EXPECTED [SECONDS] : waits until FILE holds exactly the bytes of EXPECTED.
wait_bytes() {
  local deadline=$((SECONDS + ${3:-10}))
  while [ $SECONDS -lt $deadline ]; do
    cmp -s "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}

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
wait_dump() {
  local deadline=$((SECONDS + ${3:-10}))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(dump_get "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}
# wait_dump_match KEY REGEX [SECONDS] (grep -E)
wait_dump_match() {
  local deadline=$((SECONDS + ${3:-10}))
  while [ $SECONDS -lt $deadline ]; do
    dump_get "$1" | grep -Eq -- "$2" && return 0
    sleep 0.05
  done
  return 1
}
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
