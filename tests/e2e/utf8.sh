#!/usr/bin/env bash
# UTF-8 files in the real window. One with a byte order mark opens as UTF-8 (caption and status
# panel say so), takes typed text and a typed paragraph end, and Ctrl+S writes UTF-8 again: the mark,
# the typed text, the file's own bytes. One with 〜 (which the code page holds only as ～) opens
# read-only with a box that says why; typing changes nothing, and Ctrl+S asks for another name and,
# after a question that counts what is left out, writes the code page there, leaving the file alone.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump

f="$WORK/メモ.txt"
printf '\xef\xbb\xbf日本語の文章です。\r\nabc\r\n' >"$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
[ "$(xdotool getwindowname "$w")" = "KolmEditor - $f [UTF-8]" ] || fail "caption: $(xdotool getwindowname "$w")"
focus "$w"
wait_dump panel5 "UTF-8" || fail "encoding panel: $(dump_get panel5)"
wait_dump active FormMain || fail "the window is not active"
xdotool type --delay 30 "Hi, "
xdotool key Return
sleep 0.3
shot typed
xdotool key ctrl+s
expected="$WORK/expected"
printf '\xef\xbb\xbfHi, \r\n日本語の文章です。\r\nabc\r\n' >"$expected"
wait_bytes "$f" "$expected" || { od -c "$f" | head; fail "saved bytes differ"; }
wait_dump panel1 "" || fail "still modified after the save"
xdotool key alt+z
wait_gone "$w" || fail "the window did not close"

g="$WORK/wave.txt"
printf 'まる〜\nさんかく😀\n' >"$g"
cp "$g" "$WORK/wave.orig"
start_editor "$g"
wait_dump_match modaltext "^$g は Shift_JIS で表せない文字を含むため、読み取り専用で開きました。 1 行目の「〜」\\(U\\+301C\\) など 2 文字$" ||
  fail "no read-only box: $(dump_get modaltext)"
artefact utf8-read-only
xdotool key Return
wait_dump modal "" || fail "the box stayed open"
w=$(wait_window "^KolmEditor - $g") || fail "no window for the read-only file"
focus "$w"
xdotool type --delay 30 "zz"
xdotool key Delete
sleep 0.3
[ "$(dump_get panel1)" = "" ] || fail "the read-only text took typing"
xdotool key ctrl+s
wait_dump modal QFileDialog || fail "Ctrl+S did not ask for a name (modal: $(dump_get modal))"
sleep 0.3
type_path "$WORK/sjis.txt"
wait_dump_match modaltext "Shift_JIS で表せない文字が 2 文字あります。" || fail "no question: $(dump_get modaltext)"
xdotool key Return
printf '\x82\xdc\x82\xe9\n\x82\xb3\x82\xf1\x82\xa9\x82\xad\n' >"$expected"
wait_bytes "$WORK/sjis.txt" "$expected" || { od -c "$WORK/sjis.txt" | head; fail "the code page copy differs"; }
wait_window "^KolmEditor - $WORK/sjis.txt\$" >/dev/null || fail "the window does not show the new file"
wait_dump panel5 "Shift_JIS" || fail "encoding panel after the save: $(dump_get panel5)"
cmp -s "$g" "$WORK/wave.orig" || fail "the UTF-8 file was written"
echo "passed"
