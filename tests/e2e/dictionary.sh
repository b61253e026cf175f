#!/usr/bin/env bash
# The dictionary commands in the real window, with small dictionary files beside a copy of the
# program: a selected word looked up with Ctrl+E opens the English-Japanese result window (kept as
# a screenshot); F7 stops at the unknown word, the typed correction goes in with Alt+C, the saved
# file holds it, and Ctrl+Z takes it back.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump

# The program looks for its data files beside itself first.
mkdir -p "$WORK/bin"
cp "$PROGRAM" "$WORK/bin/kolmeditor"
PROGRAM="$WORK/bin/kolmeditor"
# 本 in code page 932.
printf 'book\r\n\x96\x7b\r\nnotebook\r\nx\r\n' >"$WORK/bin/E_to_J.dic"
printf 'book\r\ncat\r\nthe\r\n' >"$WORK/bin/english.dic"

f="$WORK/dictionary.txt"
printf 'book\r\nTeh cat\r\n' >"$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"

# ---- Lookup ----
xdotool key End shift+Home
xdotool key ctrl+e
d=$(wait_window "^KolmEditor - 英和辞典$") || fail "no result window"
sleep 0.3
artefact dictionary-result
focus "$d"
xdotool key alt+x
wait_gone "$d" || fail "the result window stayed open"
focus "$w"

# ---- Spell check ----
xdotool key ctrl+Home F7
wait_dump modaltitle "KolmEditor - スペルチェッカ" || fail "no checker dialog (modal: $(dump_get modaltitle))"
wait_dump active velSpellerF || fail "the dialog does not have the keyboard"
xdotool key ctrl+a
xdotool type --delay 40 "The"
xdotool key alt+c
wait_dump modal "" || fail "the dialog stayed open"
focus "$w"
xdotool key ctrl+s
printf 'book\r\nThe cat\r\n' >"$WORK/expected"
wait_bytes "$f" "$WORK/expected" || fail "saved: $(hex_of <"$f")"
xdotool key ctrl+z
# "Teh cat" in the document's text again.
wait_dump_match text "$(printf 'Teh cat' | hex_of)" || fail "undo did not bring the word back"
no_warnings
echo "passed"
