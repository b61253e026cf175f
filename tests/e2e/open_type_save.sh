#!/usr/bin/env bash
# A code page 932 file from the command line, ASCII typed at its start, Ctrl+S: the bytes on disk
# are the typed text followed by the file exactly as it was. Exit writes the window's settings.
# Then a file of every byte value with LF line ends keeps its bytes and its line end.
set -u
source "$KOLM_E2E_LIB" "$1"

f="$WORK/文書.txt"
sjis_sample "$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
[ "$(xdotool getwindowname "$w")" = "KolmEditor - $f" ] || fail "caption: $(xdotool getwindowname "$w")"
focus "$w"
xdotool type --delay 30 "Hello, "
sleep 0.3
shot typed
xdotool key ctrl+s
expected="$WORK/expected"
{ printf 'Hello, '; sjis_bytes; } >"$expected"
wait_bytes "$f" "$expected" || { od -c "$f" | head; fail "saved bytes differ"; }
shot saved

xdotool key alt+z
wait_gone "$w" || fail "the window did not close"
grep -q '^FoldLine=1' "$KOLM_E2E_SETTINGS" || fail "settings not written: $(cat "$KOLM_E2E_SETTINGS")"
grep -q "^History0=$f\$" "$KOLM_E2E_SETTINGS" || fail "history not written"

# A file of every byte value but CR, so its lines end with LF alone: the status bar shows LF, Ctrl+S
# without an edit writes the same bytes, and a typed paragraph end is written as LF too.
use_dump
g="$WORK/bytes.txt"
for i in $(seq 0 255); do [ "$i" -ne 13 ] && printf "\\$(printf %03o "$i")"; done >"$g"
cp "$g" "$WORK/bytes.orig"
start_editor "$g"
w=$(wait_window "^KolmEditor - $g") || fail "no window for the byte file"
focus "$w"
wait_dump panel4 "LF" || fail "line end panel: $(dump_get panel4)"
before=$(stat -c %y "$g")
xdotool key ctrl+s
rewritten() { [ "$(stat -c %y "$g")" != "$before" ]; }
until_state "$WAIT" rewritten || fail "Ctrl+S did not write the byte file"
cmp -s "$g" "$WORK/bytes.orig" || { od -c "$g" | head; fail "an untouched save changed bytes"; }
xdotool type --delay 30 "x"
xdotool key Return ctrl+s
{ printf 'x\n'; cat "$WORK/bytes.orig"; } >"$expected"
wait_bytes "$g" "$expected" || { od -c "$g" | head; fail "the typed paragraph end is not LF"; }
echo "passed"
