#!/usr/bin/env bash
# The options dialog in the real window: Ctrl+K, fold mode 2 at 40 columns and a red text colour
# typed into the colour dialog's HTML field, then OK; the rows fold at 40 and both settings are
# there again after a restart. F8 assigned to the sum of numbers on the keyboard page opens the
# sum box. Each of the nine pages is kept as a screenshot.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump

f="$WORK/numbers.txt"
line=""
for i in $(seq 1 12); do line="$line abcdefghij"; done
printf '12\r\n30\r\n%s\r\n' "$line" >"$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"
wait_dump_match enabled "(^| )ToolOption1( |$)" || fail "the options command is not enabled"

open_options() {
  focus "$w"
  wait_dump active FormMain || fail "the window is not active"
  xdotool key ctrl+k
  wait_dump modal PagesDlgOption || fail "no options dialog (modal: $(dump_get modal))"
  wait_dump active PagesDlgOption || fail "the dialog does not have the keyboard"
}
# Without a window manager a closed box hands the keyboard back to no one: the dialog takes it.
focus_dialog() {
  local id
  for id in $(xdotool search --name '^KolmEditor のオプション$'); do
    xdotool windowfocus --sync "$id" 2>/dev/null && break
  done
  wait_dump active PagesDlgOption || fail "the dialog does not have the keyboard again"
}
# tab_to NAME : Tab until the named control has the focus.
tab_to() {
  local i
  for i in $(seq 1 40); do
    dump_is focus "$1" && return 0
    xdotool key Tab
    sleep 0.15
  done
  fail "never reached $1 (focus: $(dump_get focus))"
}

open_options
dump_is modaltitle "KolmEditor のオプション" || fail "title: $(dump_get modaltitle)"
# The nine pages, each once.
for i in 1 2 3 4 5 6 7 8 9; do
  sleep 0.3
  artefact "options-page-$i"
  xdotool key ctrl+Tab
done
# Back on the first page: fold at a fixed number of columns, 40 of them.
xdotool key alt+f
wait_dump focus cmbFoldLine || fail "the fold list has no focus ($(dump_get focus))"
xdotool key Down
xdotool key alt+n
wait_dump focus edWrapPos || fail "the fold width is not enabled ($(dump_get focus))"
xdotool type --delay 50 "40"
# The colour page, its text colour button, and the colour dialog's HTML field.
for i in 1 2 3 4; do xdotool key ctrl+Tab; sleep 0.1; done
xdotool key alt+f
wait_dump_match modaltitle "." || fail "no colour dialog"
until_state $WAIT sh -c '[ "$(sed -n "s/^modal=//p" "$KOLM_E2E_DUMP")" != PagesDlgOption ]' ||
  fail "no colour dialog (modal: $(dump_get modal))"
wait_dump active "$(dump_get modal)" || fail "the colour dialog does not have the keyboard"
xdotool key alt+h
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 50 "#ff0000"
sleep 0.3
artefact options-colour-dialog
xdotool key Return
wait_dump modal PagesDlgOption || fail "the colour dialog stayed open"
focus_dialog
tab_to OKBtn
xdotool key space
wait_dump modal "" || fail "the dialog stayed open (modal: $(dump_get modal))"
wait_dump foldmode 2 || fail "fold mode $(dump_get foldmode)"
wait_dump wrappos 40 || fail "fold width $(dump_get wrappos)"
# 12 and 30, then the long paragraph in rows of at most 40 columns.
[ "$(dump_get rows)" -ge 6 ] || fail "the long paragraph is not folded at 40 (rows $(dump_get rows))"
grep -q '^FontColor=255$' "$KOLM_E2E_SETTINGS" || fail "no text colour in the settings: $(grep FontColor "$KOLM_E2E_SETTINGS")"
sleep 0.3
artefact options-applied

# Leaving the character spacing with 11: the message, then the focus is back in the box; Escape
# leaves the dialog without a second message and without writing.
open_options
xdotool key ctrl+Tab
xdotool key alt+a
wait_dump focus ssEditCharPich || fail "the character spacing has no focus ($(dump_get focus))"
xdotool type --delay 50 "11"
xdotool key Tab
wait_dump modaltext "10 以下の数値にしてください。" || fail "no range message (modal: $(dump_get modal) $(dump_get modaltext))"
wait_dump active "$(dump_get modal)" || fail "the message does not have the keyboard"
sleep 0.3
artefact options-range-message
xdotool key Return
wait_dump modal PagesDlgOption || fail "the message stayed open"
focus_dialog
wait_dump focus ssEditCharPich || fail "the focus did not come back ($(dump_get focus))"
xdotool key Escape
wait_dump modal "" || fail "Escape did not close the dialog (modal: $(dump_get modal) $(dump_get modaltext))"
grep -q '^CharPich=0$' "$KOLM_E2E_SETTINGS" || fail "Cancel changed the character spacing"

# The keyboard page: F8 for the sum of numbers (group ツール, fourth command from the end).
open_options
xdotool key ctrl+shift+Tab
xdotool key alt+c
wait_dump focus listGroup || fail "the group list has no focus ($(dump_get focus))"
xdotool key Home Down Down Down Down
xdotool key alt+o
wait_dump focus listCommand || fail "the command list has no focus"
xdotool key End Up Up Up
xdotool key alt+n
wait_dump focus hotNewKey || fail "the key box has no focus"
xdotool key F8
xdotool key Tab
wait_dump focus btnAssignKey || fail "Tab does not reach the assign button ($(dump_get focus))"
sleep 0.3
artefact options-keyboard-f8
xdotool key space
until_state $WAIT grep -q '^W1=F8$' "$KOLM_E2E_SETTINGS" || fail "W1 is not F8 in the settings"
# Cancel keeps the assignment.
xdotool key Escape
wait_dump modal "" || fail "the dialog stayed open"
focus "$w"
# The rows of numbers selected: the sum has numbers to add.
xdotool key ctrl+Home shift+Down shift+Down
xdotool key F8
wait_dump modaltitle "数値の和" || fail "F8 does not open the sum box (modal: $(dump_get modal) $(dump_get modaltext))"
xdotool key Return
wait_dump modal "" || fail "the sum box stayed open"
no_warnings

# A restart has both settings.
focus "$w"
xdotool key alt+z
wait_gone "$w" || fail "the window did not close"
rm -f "$KOLM_E2E_DUMP"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window after the restart"
focus "$w"
wait_dump active FormMain || fail "the window is not active after the restart"
wait_dump foldmode 2 || fail "fold mode after the restart: $(dump_get foldmode)"
wait_dump wrappos 40 || fail "fold width after the restart: $(dump_get wrappos)"
sleep 0.5
artefact options-restart
read -r ex ey ew eh <<<"$(dump_get editor)"
red=$(convert "$ARTEFACTS/options-restart.png" -crop "${ew}x${eh}+${ex}+${ey}" +repage -fuzz 25% -fill black \
  +opaque red -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:)
[ "$red" -gt 50 ] || fail "the text is not red after the restart ($red red pixels)"
echo "passed"
