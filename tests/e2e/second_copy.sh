#!/usr/bin/env bash
# Opening a second file from a window with text starts a second copy, 20 pixels lower and further
# right; the first window keeps its file.
set -u
source "$KOLM_E2E_LIB" "$1"

a="$WORK/a.txt"; b="$WORK/b.txt"
sjis_sample "$a"
printf 'second file\r\n' >"$b"
start_editor "$a"
wa=$(wait_window "^KolmEditor - $a\$") || fail "no first window"
focus "$wa"
xdotool key ctrl+o
dialog=$(wait_window "ファイルを開く|Open|開く") || { shot dialog; fail "no open dialog"; }
focus "$dialog"
type_path "$b"
wb=$(wait_window "^KolmEditor - $b\$") || fail "no second copy"
# The copy may show before it has moved to its place.
deadline=$((SECONDS + WAIT))
until read -r xa ya < <(position "$wa") && read -r xb yb < <(position "$wb") &&
  [ $((xb - xa)) -eq 20 ] && [ $((yb - ya)) -eq 20 ]; do
  [ $SECONDS -lt $deadline ] || fail "second copy at $xb,$yb, first at $xa,$ya"
  sleep 0.1
done
[ "$(xdotool getwindowname "$wa")" = "KolmEditor - $a" ] || fail "the first window changed"
shot two-copies
echo "passed"
