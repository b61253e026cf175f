#!/usr/bin/env bash
# The insertion commands in the real window: F2 a a inserts 〃 after a typed line (the symbol menu
# kept as a screenshot); three different selections copied with Ctrl+C, then Alt+L b inserts the
# second newest; Ctrl+1 inserts a registered text from the settings file; the saved file holds
# exactly the bytes expected.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump

# Registered text 1 is あい (UTF-8 in the file, code page 932 in the document).
printf '[RegTxt]\nText1=\xe3\x81\x82\xe3\x81\x84\n' >"$KOLM_E2E_SETTINGS"
f="$WORK/insert.txt"
: >"$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"

# ---- A typed line, then the symbol menu: a opens 日本語記号, a inserts 〃 ----
xdotool type --delay 40 "abc"
wait_dump text "$(printf 'abc' | hex_of)" || fail "typed text: $(dump_get text)"
xdotool key F2
wait_dump popup PopupMenu2 || fail "no symbol menu (popup: $(dump_get popup))"
xdotool key a
wait_dump_match popup "." || fail "no submenu"
sleep 0.3
artefact insert-symbol-menu
xdotool key a
wait_dump text "$(printf 'abc\x81\x56' | hex_of)" || fail "F2 a a: $(dump_get text)"
wait_dump popup "" || fail "the menu stayed open"

# ---- Three selections copied; Alt+L b inserts the second newest ----
xdotool key Return
xdotool type --delay 40 "one two six"
wait_dump text "$(printf 'abc\x81\x56\r\none two six' | hex_of)" || fail "second line: $(dump_get text)"
# Shift+Home selects the row from the caret to its start: "one two six", then "six", then "two six".
xdotool key shift+Home ctrl+c End
for n in 3 7; do
  xdotool key End
  # Shift held over the run: its release ends a key selection.
  xdotool keydown shift
  for _ in $(seq $n); do xdotool key Left; done
  xdotool keyup shift
  xdotool key ctrl+c
  xdotool key End
done
xdotool key End Return
xdotool key alt+l
wait_dump popup PopupMenu2 || fail "no history menu (popup: $(dump_get popup))"
sleep 0.3
artefact insert-history-menu
xdotool key b
wait_dump text "$(printf 'abc\x81\x56\r\none two six\r\nsix' | hex_of)" || fail "Alt+L b: $(dump_get text)"

# ---- Ctrl+1: the registered text ----
xdotool key ctrl+1
wait_dump text "$(printf 'abc\x81\x56\r\none two six\r\nsix\x82\xa0\x82\xa2' | hex_of)" || fail "Ctrl+1: $(dump_get text)"

# ---- Saved byte for byte ----
xdotool key ctrl+s
printf 'abc\x81\x56\r\none two six\r\nsix\x82\xa0\x82\xa2' >"$WORK/expected"
wait_bytes "$f" "$WORK/expected" || fail "saved: $(od -An -tx1 "$f")"
no_warnings
echo "passed"
