#!/usr/bin/env bash
# The counting commands from the menus: the character and manuscript-page count boxes, and the
# occurrence-count window from opening to its result box, after which the command that opens it is
# enabled again. Each is kept as a screenshot.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump

f="$WORK/count.txt"
printf 'the cat and the dog\r\nThe end\r\n' >"$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"

is_enabled() { dump_matches enabled "(^| )$1( |$)"; }
is_disabled() { ! dump_matches enabled "(^| )$1( |$)"; }

# ---- The character count ----
until_state $WAIT is_enabled ChCount || fail "ChCount is not enabled"
xdotool key --delay 150 alt+t t s
wait_dump modaltitle "文字数のカウント" || fail "no character count box (modal: $(dump_get modaltitle))"
wait_dump active "$(dump_get modal)" || fail "the box does not have the keyboard"
expected="半角文字： 26 文字 全角文字： 0 文字 単純合計： 26 文字 半角換算： 26 文字相当"
[ "$(dump_get modaltext)" = "$expected" ] || fail "character count: $(dump_get modaltext)"
sleep 0.3
artefact count-characters
xdotool key Return
wait_dump modal "" || fail "the box stayed open"
focus "$w"

# ---- The manuscript-page count: two paragraphs of one row each ----
xdotool key --delay 150 alt+t t g
wait_dump modaltitle "原稿用紙換算" || fail "no manuscript count box (modal: $(dump_get modaltitle))"
wait_dump active "$(dump_get modal)" || fail "the box does not have the keyboard"
expected="原稿用紙： 1 枚 合計行数： 2 行 最終枚の行数： 2 行  （400 字詰め：20 字 × 20 行）"
[ "$(dump_get modaltext)" = "$expected" ] || fail "manuscript count: $(dump_get modaltext)"
sleep 0.3
artefact count-manuscript
xdotool key Return
wait_dump modal "" || fail "the box stayed open"
focus "$w"

# ---- The occurrence count ----
until_state $WAIT is_enabled TargetCount || fail "TargetCount is not enabled"
xdotool key --delay 150 alt+t t t
wait_dump active FormTxtCount || fail "no occurrence-count window (active: $(dump_get active))"
until_state $WAIT is_disabled TargetCount || fail "TargetCount stays enabled while its window is open"
xdotool type --delay 40 "the"
sleep 0.3
artefact count-occurrence-window
# Return is the count button; case is not ticked, so "The" counts too.
xdotool key Return
wait_dump modaltitle "文字列を指定して出現回数をカウント" || fail "no result box (modal: $(dump_get modaltitle))"
[ "$(dump_get modaltext)" = "\"the\" の出現回数は 3 回です。" ] || fail "occurrence count: $(dump_get modaltext)"
wait_dump active "$(dump_get modal)" || fail "the result box does not have the keyboard"
xdotool key Return
wait_dump modal "" || fail "the result box stayed open"
until_state $WAIT is_enabled TargetCount || fail "TargetCount is not enabled after its window closed"
[ -z "$(xdotool search --onlyvisible --name '^文字列を指定して出現回数をカウント$' 2>/dev/null)" ] ||
  fail "the occurrence-count window is still shown"
no_warnings
kill -0 "${PIDS[0]}" 2>/dev/null || fail "the program ended"
echo "passed"
