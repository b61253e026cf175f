#!/usr/bin/env bash
# A file upper-cased from the Tools menu's conversion submenu, then its half-width kana made
# full-width, and saved: only the letters and the kana changed, a form feed and the blanks at a
# row end included.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump

f="$WORK/convert.txt"
{ printf 'hello world \x0c again  \r\n\xb6\xde\xca\xdf\r\n'; sjis_bytes; } >"$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $f") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"

xdotool key alt+t
sleep 0.15
xdotool key n
wait_dump popup ToolConvert || fail "the conversion submenu did not open (popup: $(dump_get popup))"
sleep 0.2
artefact menu-ToolConvert 1000x720+0+0
xdotool key u
wait_dump popup "" || fail "the menu stayed open"
wait_dump modified 1 || fail "upper-casing changed nothing"
for k in alt+t n k; do xdotool key "$k"; sleep 0.15; done
wait_dump popup "" || fail "the menu stayed open"
sleep 0.2
shot converted
xdotool key ctrl+s
expected="$WORK/expected"
{ printf 'HELLO WORLD \x0c AGAIN  \r\n\x83\x4b\x83\x70\r\n'; sjis_bytes | sed 's/abc/ABC/'; } >"$expected"
wait_bytes "$f" "$expected" || { od -c "$f" | head; fail "saved bytes differ"; }
no_warnings
echo "passed"
