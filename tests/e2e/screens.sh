#!/usr/bin/env bash
# Screenshots kept as test artefacts: the window with its menu bar and tool bar, and the editor
# showing Japanese text folded at 36 columns with its marks, row numbers and the ruler. The text
# cells of every row, the row numbers, the ruler and every tool button must show something.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump
cat >"$KOLM_E2E_SETTINGS" <<'INI'
[Display]
RowNum=1
ColIndicate=1
[Basic]
FoldLine=2
WrapPos=36
INI

f="$WORK/neko.txt"
cp "$(dirname "$KOLM_E2E_LIB")/fixtures/neko.txt" "$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump wrappos 36 || fail "not folded at 36 columns: $(dump_get wrappos)"
read -r wx wy ww wh <<<"$(dump_get window)"
read -r ex ey ew eh <<<"$(dump_get editor)"
read -r tl tt tw th <<<"$(dump_get textrect)"
rh=$(dump_get rowheight)
cw=$(dump_get charwidth)
rows=$(dump_get rows)
[ "$rows" -ge 10 ] || fail "the text is not folded: $rows rows"
visible=$((th / rh))
[ "$rows" -le "$visible" ] || rows=$visible
shot=$ARTEFACTS/editor.png

# editor_problem : takes the screenshots and prints what the editor does not show yet (nothing
# when it shows everything).
editor_problem() {
  local r n bg
  artefact window "${ww}x${wh}+${wx}+${wy}"
  artefact editor "${ew}x${eh}+${ex}+${ey}"
  # The background: a cell right of the wrap line below the last row.
  bg=$(pixel "$shot" $((tw + tl - 4)) $((th + tt - 4)))
  for ((r = 0; r < rows; r++)); do
    n=$(nonblank "$shot" "$((36 * cw - 2))x$((rh))+${tl}+$((tt + r * rh))" "$bg")
    [ "$n" -ge 15 ] || { echo "row $((r + 1)) of the text is blank ($n pixels)"; return; }
    n=$(nonblank "$shot" "$((tl - 2))x$((rh))+0+$((tt + r * rh))" "$bg")
    [ "$n" -ge 10 ] || { echo "row $((r + 1)) has no row number ($n pixels)"; return; }
  done
  n=$(nonblank "$shot" "${tw}x$((tt - 1))+${tl}+0" "$bg")
  [ "$n" -ge 100 ] || { echo "the ruler is blank ($n pixels)"; return; }
  # Below the document nothing is drawn in the text cells.
  n=$(nonblank "$shot" "$((36 * cw - 2))x$((rh))+${tl}+$((tt + (rows + 1) * rh))" "$bg")
  [ "$n" -eq 0 ] || echo "cells below the document are not blank ($n pixels)"
}
# The window may still be painting its first picture: looked at until it shows everything.
deadline=$((SECONDS + WAIT))
while :; do
  problem=$(editor_problem) || fail "no screenshot"
  [ -n "$problem" ] || break
  [ $SECONDS -lt $deadline ] || fail "$problem"
  sleep 0.2
done

# Every tool button shows its image.
full="$WORK/full.png"
import -window root "$full"
i=0
for b in $(dump_get buttons); do
  IFS=, read -r bx by bw bh <<<"$b"
  i=$((i + 1))
  n=$(nonblank "$full" "$((bw - 6))x$((bh - 6))+$((bx + 3))+$((by + 3))" "$(pixel "$full" $((bx + 1)) $((by + 1)))")
  [ "$n" -ge 30 ] || fail "tool button $i is blank ($n pixels)"
done
[ "$i" -eq 17 ] || fail "$i tool buttons"

# Hovering a tool button: its short hint as the tool tip, the long one in the status bar.
IFS=, read -r bx by bw bh <<<"$(dump_get buttons | cut -d' ' -f3)"
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2))
wait_dump panel0 "既存のファイルを開く" || fail "no long hint in the status bar: $(dump_get panel0)"
sleep 1.5
artefact tooltip "${ww}x${wh}+${wx}+${wy}"
no_warnings
echo "passed"
