#!/usr/bin/env bash
# A code page 932 file from the command line, ASCII typed at its start, Ctrl+S: the bytes on disk
# are the typed text followed by the file exactly as it was. Exit writes the window's settings.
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
echo "passed"
