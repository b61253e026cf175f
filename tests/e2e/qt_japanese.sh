#!/usr/bin/env bash
# Qt's own dialogs and boxes speak Japanese like the rest of the program, whatever the user's
# language: the open dialog's buttons and a question's Yes and No.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump
export LANG=C.UTF-8 LANGUAGE=en

f="$WORK/a.txt"
sjis_sample "$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"

# has_buttons TEXT... : the open box shows a button for each text and none in English.
has_buttons() {
  local buttons
  buttons="|$(dump_get modalbuttons)|"
  for t in "$@"; do
    case "$buttons" in *"|$t"*) ;; *) fail "no button $t: $buttons" ;; esac
  done
  ! grep -Eq '\|&?(Open|Cancel|Yes|No|OK)\|' <<<"$buttons" || fail "English buttons: $buttons"
}

xdotool key ctrl+o
wait_dump modal QFileDialog 10 || fail "no open dialog (modal: $(dump_get modal))"
wait_dump_match modalbuttons '.+' 5 || fail "the open dialog has no buttons"
has_buttons "開く" "キャンセル"
artefact open-dialog
xdotool key Escape
wait_dump modal "" 5 || fail "the open dialog stayed"

# Tools, paragraphs, tab at paragraph starts: a Yes/No question.
focus "$w"
xdotool key --delay 150 alt+t l b
wait_dump modal QMessageBox 10 || fail "no question (modal: $(dump_get modal))"
has_buttons "はい" "いいえ"
xdotool key Escape
wait_dump modal "" 5 || fail "the question stayed"
[ "$(dump_get text)" = "$(sjis_bytes | hex_of)" ] || fail "the document changed"
no_warnings
echo "passed"
