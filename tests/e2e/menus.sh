#!/usr/bin/env bash
# Every menu of the menu bar, the submenus and the editor's context menu open from the keyboard
# (and the right mouse button) and close again; each is kept as a screenshot with the tool bar.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump

f="$WORK/文書.txt"
sjis_sample "$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"

# open_menu NAME KEYS... : the keys open the menu (or submenu) NAME
open_menu() {
  local name=$1
  shift
  for k in "$@"; do xdotool key "$k"; sleep 0.15; done
  wait_dump popup "$name" || fail "menu $name did not open (popup: $(dump_get popup))"
}
close_menus() {
  for _ in 1 2 3; do
    [ -z "$(dump_get popup)" ] && break
    xdotool key Escape
    sleep 0.2
  done
  # A menu bar that still has the keyboard gives it back with one more Escape.
  xdotool key Escape
  wait_dump popup "" || fail "menus stayed open"
}

for m in f:mmnFile e:Edit1 i:Insert1 s:Search1 t:Tool1 h:Help1; do
  open_menu "${m#*:}" "alt+${m%%:*}"
  sleep 0.2
  artefact "menu-${m#*:}" 1000x720+0+0
  close_menus
done
open_menu RegTxt alt+i r
artefact menu-RegTxt 1000x720+0+0
close_menus
for s in l:ToolLine a:A3; do
  open_menu "${s#*:}" alt+t "${s%%:*}"
  artefact "menu-${s#*:}" 1000x720+0+0
  close_menus
done

# The context menu, with its insertion submenu.
read -r ex ey ew eh <<<"$(dump_get editor)"
xdotool mousemove $((ex + 200)) $((ey + 150)) click 3
wait_dump popup PopupMenu1 || fail "no context menu (popup: $(dump_get popup))"
sleep 0.2
artefact menu-PopupMenu1 1000x720+0+0
open_menu Insert i
artefact menu-PopupInsert 1000x720+0+0
xdotool key Escape Escape
wait_dump popup "" || fail "context menu stayed open"
no_warnings
[ "$(dump_get modified)" = "0" ] || fail "opening menus changed the document"
echo "passed"
