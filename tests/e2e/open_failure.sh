#!/usr/bin/env bash
# Close-and-open of a file that cannot be read (a pipe nobody writes to) says so in a message box
# and leaves the window with its file and its text.
set -u
source "$KOLM_E2E_LIB" "$1"

a="$WORK/a.txt"
sjis_sample "$a"
mkfifo "$WORK/pipe.txt"
start_editor "$a"
w=$(wait_window "^KolmEditor - $a\$") || fail "no window"
focus "$w"
xdotool key --delay 150 alt+f c
dialog=$(wait_window "ファイルを開く|Open|開く") || { shot dialog; fail "no open dialog"; }
focus "$dialog"
type_path "$WORK/pipe.txt"
box=$(wait_window '^KolmEditor$') || fail "no message box"
sleep 0.5
shot message
focus "$box"
xdotool key Return
wait_gone "$box" || fail "the message box stayed"
[ "$(xdotool getwindowname "$w")" = "KolmEditor - $a" ] || fail "caption changed"
# The document is still there: a typed character and a save give it back with that character.
focus "$w"
xdotool type "X"
xdotool key ctrl+s
{ printf 'X'; sjis_bytes; } >"$WORK/expected"
wait_bytes "$a" "$WORK/expected" || { od -c "$a" | head; fail "the document changed"; }
echo "passed"
