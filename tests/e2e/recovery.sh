#!/usr/bin/env bash
# Recovery after a kill: text typed into a file's window, the program killed with SIGKILL at a
# random moment of the typing (fixed seed), started again and the recovery taken. Every byte the
# recovery file held before the killed burst began comes back exactly, followed by a prefix of the
# burst, and nothing else; the file on disk stays as it was until Ctrl+S. Three rounds, each going
# on from the caret the last one left. Then SIGTERM: the program keeps the text it was given just
# before it ends, and No at the next start removes the recovery file.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump
need od
RANDOM=19
export KOLM_E2E_RECOVERY_MS=250
R="$XDG_STATE_HOME/kolmeditor/recovery"

recovery_file() { ls "$R"/*.recovery 2>/dev/null | head -1; }
# The document bytes of the recovery file, as hex.
recovery_hex() {
  local file size
  file=$(recovery_file) && [ -n "$file" ] || return 1
  size=$(head -n 8 "$file" | sed -n 's/^size //p')
  [ -n "$size" ] && tail -c "$size" "$file" | hex_of
}
recovery_is() { [ "$(recovery_hex)" = "$1" ]; }
no_recovery() { [ -z "$(recovery_file)" ]; }
text_has_prefix() { case "$(dump_get text)" in "$1"*) return 0 ;; esac; return 1; }
# A random run of letters and spaces.
letters() {
  local n=$1 s="" chars="abcdefghijklmnopqrstuvwxyz      "
  while [ ${#s} -lt "$n" ]; do s+="${chars:RANDOM%${#chars}:1}"; done
  echo "$s"
}
hex() { printf '%s' "$1" | hex_of; }

f="$WORK/doc.txt"
sjis_sample "$f"
cp "$f" "$WORK/orig"
tail_hex=$(hex_of <"$f") # what stays after the caret: the file as it was
head_text=""             # what the recovery gave back so far, before the caret

for round in 1 2 3; do
  if [ $round = 1 ]; then
    start_editor "$f"
  else
    start_editor
    wait_dump_match modaltext "^前回保存されなかった変更があります。復元しますか？ .*$f" ||
      fail "round $round: no recovery question (modal: $(dump_get modaltext))"
    xdotool key Return
    wait_dump modal "" || fail "round $round: the question stayed"
  fi
  pid=${PIDS[-1]}
  w=$(wait_window "^KolmEditor - $f") || fail "round $round: no window for the file"
  if [ $round -gt 1 ]; then
    wait_dump modified 1 || fail "round $round: the recovered text is not marked modified"
    wait_dump text "$(hex "$head_text")$tail_hex" || fail "round $round: recovered text: $(dump_get text)"
    cmp -s "$f" "$WORK/orig" || fail "round $round: the file on disk changed before a save"
  fi
  focus "$w"
  wait_dump active FormMain || fail "round $round: the window is not active"

  # A burst the recovery file must hold in full before the next one begins.
  kept="$head_text$(letters $((20 + RANDOM % 40)))"
  xdotool type --delay 5 "${kept:${#head_text}}"
  wait_dump text "$(hex "$kept")$tail_hex" || fail "round $round: typed text: $(dump_get text)"
  until_state "$WAIT" recovery_is "$(hex "$kept")$tail_hex" || fail "round $round: recovery file: $(recovery_hex)"

  # The burst that the kill cuts: it comes when the window has shown a random part of it.
  burst=$(letters $((40 + RANDOM % 60)))
  cut=$((1 + RANDOM % (${#burst} - 1)))
  xdotool type --delay 15 "$burst" &
  typer=$!
  wait_dump_match text "^$(hex "$kept${burst:0:cut}")" || fail "round $round: the burst did not arrive"
  kill -9 "$pid"
  wait "$typer" 2>/dev/null
  wait_gone "$w" || fail "round $round: the killed window stays"

  # What the file holds: the kept text, a prefix of the burst, the old file; byte for byte.
  got=$(recovery_hex) || fail "round $round: no recovery file after the kill"
  case "$got" in "$(hex "$kept")"*"$tail_hex") ;; *) fail "round $round: recovery file: $got" ;; esac
  mid=${got:${#kept}*2}
  mid=${mid:0:${#mid}-${#tail_hex}}
  n=$((${#mid} / 2))
  [ "$mid" = "$(hex "${burst:0:n}")" ] || fail "round $round: the burst part is not a prefix: $mid"
  echo "round $round: kept ${#kept} bytes, $n of ${#burst} burst bytes kept"
  head_text="$kept${burst:0:n}"
done

# The last recovery saved: the file is the text, and the recovery file goes.
start_editor
wait_dump_match modaltext "^前回保存されなかった変更があります。" || fail "no last question"
xdotool key Return
w=$(wait_window "^KolmEditor - $f") || fail "no window for the last recovery"
wait_dump text "$(hex "$head_text")$tail_hex" || fail "last recovered text: $(dump_get text)"
focus "$w"
xdotool key ctrl+s
{ printf '%s' "$head_text"; cat "$WORK/orig"; } >"$WORK/expected"
wait_bytes "$f" "$WORK/expected" || fail "saved bytes differ"
until_state "$WAIT" no_recovery || fail "the recovery file stays after the save"
xdotool key alt+z
wait_gone "$w" || fail "the window did not close"
empty_folder() { [ -z "$(ls -A "$R")" ]; }
until_state "$WAIT" empty_folder || fail "a clean exit left files: $(ls -A "$R")"

# SIGTERM with no recovery file written yet (the interval is long): it is written before the end.
export KOLM_E2E_RECOVERY_MS=3600000
start_editor
pid=${PIDS[-1]}
w=$(wait_window "^KolmEditor - ") || fail "no window for SIGTERM"
focus "$w"
wait_dump active FormMain || fail "the window is not active"
xdotool type --delay 5 "ended by the session"
wait_dump text "$(hex "ended by the session")" || fail "typed text: $(dump_get text)"
no_recovery || fail "a recovery file came before its time"
kill -TERM "$pid"
wait "$pid"
rc=$?
[ $rc = 0 ] || fail "SIGTERM: exit code $rc"
recovery_is "$(hex "ended by the session")" || fail "SIGTERM: recovery file: $(recovery_hex)"
grep -q "^file $" "$(recovery_file)" || fail "a new document's recovery names a file"

# No: the file goes, the window keeps its new empty document.
start_editor
wait_dump_match modaltext "^前回保存されなかった変更があります。復元しますか？" || fail "no question after SIGTERM"
xdotool key Escape
wait_dump modal "" || fail "the question stayed"
until_state "$WAIT" no_recovery || fail "No left the recovery file"
wait_dump modified 0 || fail "No changed the document"
[ "$(dump_get text)" = "" ] || fail "No filled the document: $(dump_get text)"
no_warnings
echo "passed"
