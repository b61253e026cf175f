#!/usr/bin/env bash
# File names the real program takes from its command line as they are: one after "--" that starts
# with a dash, and a Shift_JIS name that is no UTF-8, which is shown decoded and saved under its
# own bytes.
set -u
source "$KOLM_E2E_LIB" "$1"

printf 'dash\r\n' >"$WORK/-reverse"
cd "$WORK" || fail "no work folder"
start_editor -- -reverse
cd - >/dev/null || fail "no folder to return to"
w=$(wait_window "^KolmEditor - $WORK/-reverse\$") || fail "no window for -reverse"
kill "${PIDS[${#PIDS[@]} - 1]}"
wait_gone "$w" || fail "the first window stayed"

sjis="$WORK/$(printf '\x93\xfa\x96\x7b.txt')"   # 日本.txt in code page 932
printf 'text\r\n' >"$sjis"
start_editor "$sjis"
w=$(wait_window "^KolmEditor - $WORK/日本\\.txt\$") || fail "no window for the Shift_JIS name"
focus "$w"
xdotool type "X"
xdotool key ctrl+s
printf 'Xtext\r\n' >"$WORK/expected"
wait_bytes "$sjis" "$WORK/expected" || { od -c "$sjis" | head; fail "not saved under its own bytes"; }
echo "passed"
