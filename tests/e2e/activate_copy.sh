#!/usr/bin/env bash
# Opening, in one copy, the file another copy shows brings that copy to the front (the top of the
# stack) and starts no third copy. Without a window manager an X server may refuse the focus to a
# program that asks without a recent user event of its own, so the stacking is what is checked.
set -u
source "$KOLM_E2E_LIB" "$1"

a="$WORK/a.txt"; b="$WORK/b.txt"
sjis_sample "$a"
printf 'other\r\n' >"$b"
start_editor "$a"
wa=$(wait_window "^KolmEditor - $a\$") || fail "no first window"
start_editor "$b"
wb=$(wait_window "^KolmEditor - $b\$") || fail "no second window"
focus "$wb"
[ "$(xdotool getwindowfocus)" = "$wb" ] || fail "could not focus the second window"
[ "$(stacking | head -1)" = "$wb" ] || fail "the second window is not on top before the open"
xdotool key ctrl+o
dialog=$(wait_window "ファイルを開く|Open|開く") || { shot dialog; fail "no open dialog"; }
focus "$dialog"
type_path "$a"
deadline=$((SECONDS + WAIT))
while [ $SECONDS -lt $deadline ] && [ "$(stacking | head -1)" != "$wa" ]; do sleep 0.1; done
[ "$(stacking | head -1)" = "$wa" ] || fail "the copy showing a.txt did not come forward"
sleep 0.5
n=$(xdotool search --onlyvisible --name '^KolmEditor - ' | wc -l)
[ "$n" -eq 2 ] || fail "$n editor windows"
shot activated
echo "passed"
