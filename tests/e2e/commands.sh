#!/usr/bin/env bash
# Every command that is enabled on a small document runs from its menu, by the items' mnemonics as
# a keyboard user would, without an error; boxes are answered or cancelled with Escape. Along the
# way: the status bar after typing, and the effect of the commands whose result is easy to state.
# At the end every command the window ever enabled must have been driven.
set -u
source "$KOLM_E2E_LIB" "$1"
use_dump

f="$WORK/文書.txt"
sjis_sample "$f"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"
original=$(sjis_bytes | hex_of)

DRIVEN=" "
ENABLED_SEEN=" "
note_enabled() { for a in $(dump_get enabled); do case "$ENABLED_SEEN" in *" $a "*) ;; *) ENABLED_SEEN+="$a " ;; esac; done; }

# cmd ACTION KEYS... : the keys run ACTION from the menus (it must be enabled).
cmd() {
  local action=$1
  shift
  # Keys sent just before may still be on their way.
  wait_dump_match enabled "(^| )$action( |$)" || fail "$action is not enabled"
  note_enabled
  DRIVEN+="$action "
  xdotool key --delay 150 "$@"
  wait_dump popup "" || fail "$action: the menu stayed open"
}
# box_has_keys : a box is open and has the keyboard (keys sent before would go to the window).
box_has_keys() {
  local box
  wait_dump_match modal '.+' || fail "no box came up"
  box=$(dump_get modal)
  wait_dump active "$box" || fail "the box $box does not have the keyboard (active: $(dump_get active))"
}
# answer KEYS... : a box is open; the keys answer it and it goes (or another one follows it).
answer() {
  box_has_keys
  local seq deadline=$((SECONDS + WAIT))
  seq=$(dump_get modalseq)
  xdotool key --delay 100 "$@"
  while [ -n "$(dump_get modal)" ] && [ "$(dump_get modalseq)" = "$seq" ]; do
    [ $SECONDS -lt $deadline ] || fail "the box $(dump_get modal) ($(dump_get modaltitle)) stayed open"
    sleep 0.05
  done
  [ -n "$(dump_get modal)" ] || focus "$w"
}
# answer_text TEXT : types TEXT into the open input box and accepts it.
answer_text() {
  wait_dump modal QInputDialog || fail "no input box (modal: $(dump_get modal))"
  box_has_keys
  xdotool type --delay 40 "$1"
  answer Return
}
expect_text() { wait_dump text "$1" || fail "$2: the document is $(dump_get text)"; }
ok() { no_warnings; kill -0 "${PIDS[0]}" 2>/dev/null || fail "the program ended"; }
# close_copy TITLE : a copy the program started shows TITLE; it is ended.
close_copy() {
  local c
  c=$(wait_window "$1") || fail "no copy with $1"
  kill "$(xdotool getwindowpid "$c")"
  wait_gone "$c" || fail "the copy did not end"
  focus "$w"
}

# ---- Typing: the status bar ----
xdotool type --delay 30 "x"
wait_dump panel1 "変更あり" || fail "no 変更あり after typing (panel 1: $(dump_get panel1))"
wait_dump panel2 "1行: 2桁" || fail "caret position after typing: $(dump_get panel2)"
[ "$(dump_get panel3)" = "挿入" ] || fail "insert mode: $(dump_get panel3)"
xdotool key Insert
wait_dump panel3 "上書き" || fail "overwrite mode not shown"
xdotool key Insert
wait_dump panel3 "挿入" || fail "insert mode not shown again"
shot typed
typed="78$original"

# ---- Edit ----
cmd EditUndo1 alt+e u
expect_text "$original" "undo"
cmd EditRedo1 alt+e y
expect_text "$typed" "redo"
cmd EditSelectAll1 alt+e a
cmd EditCopy1 alt+e c
xdotool key Down ctrl+End # an arrow key leaves the whole-row selection
cmd EditPaste1 alt+e p
expect_text "$typed$typed" "paste"
cmd EditQuotePate1 alt+e q
case "$(dump_get text)" in *"3e20"*) ;; *) fail "quoted paste wrote no quote mark" ;; esac
cmd EditSelectAll1 alt+e a
cmd EditCut1 alt+e t
expect_text "" "cut"
cmd EditPaste1 alt+e p
xdotool key ctrl+Home shift+End
cmd EditDelete1 alt+e l
xdotool key ctrl+Home shift+Right shift+Right
cmd EditDeleteElse1 alt+e b
# The document for the rest: three paragraphs, two alike.
cmd EditSelectAll1 alt+e a
for word in pear apple pear; do
  xdotool type --delay 30 "$word"
  xdotool key Return
done
wait_dump text "$(printf 'pear\r\napple\r\npear\r\n' | hex_of)" || fail "typed paragraphs: $(dump_get text)"
cmd EditJump1 alt+e j
answer_text 2
wait_dump panel2 "2行: 1桁" || fail "jump: $(dump_get panel2)"
cmd alJumpToLastEditPos alt+e e
wait_dump_match panel2 "^[34]行" || fail "jump to the last edit: $(dump_get panel2)"
cmd EditDontFold1 alt+e n
wait_dump foldmode 0 || fail "fold mode 0"
cmd EditoFoldNum1 alt+e s
wait_dump foldmode 2 || fail "fold mode 2"
cmd EditFoldWindow1 alt+e w
wait_dump foldmode 1 || fail "fold mode 1"
ok

# ---- Search ----
cmd SearchFind1 alt+s f
wait_dump active FindDialog1 || fail "no find dialog (active: $(dump_get active))"
xdotool type --delay 30 "pear"
xdotool key Return
wait_dump panel2 "1行: 5桁" || fail "find: $(dump_get panel2)"
xdotool key Escape
focus "$w"
# F3 is the separator line's key: it opens the separator menu and never finds the next one.
xdotool key F3
wait_dump popup PopupMenu2 || fail "F3 opened no separator menu (popup: $(dump_get popup))"
xdotool key Escape
wait_dump popup "" || fail "the separator menu stayed open"
[ "$(dump_get panel2)" = "1行: 5桁" ] || fail "F3 moved the caret: $(dump_get panel2)"
cmd SearchFindNext1 alt+s n
wait_dump panel2 "3行: 5桁" || fail "find next: $(dump_get panel2)"
cmd SearchFindNext1 alt+s n
answer Return # not found below
cmd SearchReplace1 alt+s r
wait_dump active ReplaceDialog1 || fail "no replace dialog"
xdotool key Escape
focus "$w"
ok

# ---- Tools: counting and the sum (their boxes), then paragraphs, sorting, clean-up (on the
# whole document: nothing selected) ----
cmd ChCount alt+t t s
answer Return
cmd WordCount alt+t t e
answer Return
cmd ManuscriptCount alt+t t g
answer Return
cmd ToolSum alt+t w
answer Return # not numbers
# No dictionary files lie beside this program: each dictionary command says so.
for entry in "ToolSpell s" "ToolEngToJap e" "ToolJapToEng j"; do
  set -- $entry
  cmd "$1" alt+t "$2"
  wait_dump modaltext "辞書ファイルが見つかりません。" || fail "$1: $(dump_get modaltext)"
  answer Return
done
cmd TargetCount alt+t t t
wait_dump active FormTxtCount || fail "no occurrence-count window (active: $(dump_get active))"
xdotool type --delay 30 "pear"
xdotool key Return
answer Return # the count; it selected the last occurrence
xdotool key ctrl+Home
cmd LineTop alt+t l i
answer_text "* "
wait_dump text "$(printf '* pear\r\n* apple\r\n* pear\r\n' | hex_of)" || fail "text at paragraph starts: $(dump_get text)"
cmd LineTopTab alt+t l b
answer Return
cmd LineTrimLeft alt+t l s
answer Return
cmd LineBottom alt+t l j
answer_text "!"
cmd LineTrimRight alt+t l t
answer Return
cmd LineNum alt+t l n
answer_text 1
cmd NumAscend alt+t a c
answer Return # the question
answer Return # not numbers
cmd NumDescend alt+t a d
answer Return
answer Return
cmd StrAscend alt+t a a
answer Return
cmd StrDescend alt+t a b
answer Return
cmd UpsideDown alt+t a e
answer Return
cmd ToolDeleteBlank alt+t b
answer Return
cmd ToolDeleteDuplicate alt+t d
answer Return
cmd LineCrLfDel alt+t l d
ok

# ---- Tools: character conversions (no boxes) ----
cmd C_HanToZen alt+t n b
cmd C_ZenToHan alt+t n a
cmd C_HiraToKata alt+t n c
cmd C_KataToHira alt+t n d
cmd C_HanKanaToZen alt+t n k
cmd C_Upper alt+t n u
cmd C_Lower alt+t n l
cmd C_TabToSpace alt+t n t
ok

# ---- Tools: the options dialog, left with Escape ----
cmd ToolOption1 alt+t o
wait_dump modal PagesDlgOption || fail "no options dialog (modal: $(dump_get modal))"
answer Escape
ok

# ---- Insert, Help ----
cmd InsertFromFile alt+i f
answer Escape
before=$(dump_get text)
cmd InsertDateTime alt+i d
until_state $WAIT test "$(dump_get text)" != "$before" || fail "InsertDateTime inserted nothing"
# The pop-up menus: category a, entry a (or e, a).
cmd alInsertMark alt+i m a a
cmd alInsertSeparator alt+i s a a
cmd alInsertSeason alt+i k a a
cmd alInsertCliche alt+i c e a
before=$(dump_get text)
cmd alInsertCode alt+i n
answer_text 41
until_state $WAIT test "$(dump_get text)" != "$before" || fail "alInsertCode inserted nothing"
# The calendar's Return is its Insert button.
before=$(dump_get text)
cmd alInsertCalendar alt+i w
answer Return
until_state $WAIT test "$(dump_get text)" != "$before" || fail "the calendar inserted nothing"
for n in 0 1 2 3 4 5 6 7 8 9; do cmd InsertRegTxt_$n ctrl+$n; done
cmd RegTxtEdit alt+i r e
wait_dump active FormTxtReg || fail "no registered-text window (active: $(dump_get active))"
xdotool key Escape
focus "$w"
# Ctrl+Enter goes to the personal data window and back.
cmd alInsertPersData alt+i p
wait_dump active myPersData || fail "no personal data window (active: $(dump_get active))"
DRIVEN+="alFocusPersData "
xdotool key ctrl+Return
wait_dump active FormMain || fail "Ctrl+Enter did not lead back (active: $(dump_get active))"
xdotool key ctrl+Return
wait_dump active myPersData || fail "Ctrl+Enter did not lead there (active: $(dump_get active))"
xdotool key Escape
focus "$w"
# A copy makes sure there is a history; its first entry replaces the selection by itself.
# (the caret is on the empty last row: the row above has text).
xdotool key Up End shift+Home ctrl+c
before=$(dump_get text)
wait_dump_match enabled "(^| )alInsertClipHis( |$)" || fail "alInsertClipHis is not enabled"
DRIVEN+="alInsertClipHis "
xdotool key --delay 150 alt+i l
wait_dump popup PopupMenu2 || fail "no history menu (popup: $(dump_get popup), modal: $(dump_get modaltitle))"
xdotool key a
wait_dump popup "" || fail "the history menu stayed open"
[ "$(dump_get text)" = "$before" ] || fail "the history entry changed the document: $before -> $(dump_get text)"
cmd HelpContents1 alt+h c
wait_dump help 1 || fail "no help window"
focus "$w"
cmd HelpKeyWord1 alt+h t
wait_dump help 1 || fail "no help window"
focus "$w"
cmd HelpAbout1 alt+h a
answer Escape
cmd OpenReadme1 alt+h r
close_copy "^KolmEditor - .*Readme.txt$"
ok

# ---- File ----
cmd FileOpen1 alt+f o
answer Escape
cmd FileCloseOpen1 alt+f c
answer Escape # keep the changes: cancel
cmd FileSaveAs1 alt+f a
answer Escape
cmd FileFormatSave1 alt+f f
answer Escape
cmd FileSaveOtherCode1 alt+f k
answer Escape
cmd FilePrint1 alt+f p
wait_dump modal frmPrint || fail "no print dialog (modal: $(dump_get modal))"
answer Escape
# The preview comes after its layout's progress window.
cmd FilePrintPreview1 alt+f v
wait_dump modal FormStrPreview || fail "no preview (modal: $(dump_get modal))"
answer Escape
cmd FileNew1 alt+f n
close_copy "^KolmEditor - untitled.txt$"
before=$(dump_get text)
cmd FileSave1 alt+f s
wait_dump modified 0 || fail "save left the document modified"
[ "$(hex_of <"$f")" = "$before" ] || fail "saved bytes differ from the document"
wait_dump panel1 "" || fail "変更あり after the save"
ok
shot before-exit
# The window goes with its menu: nothing is left to report the menu closed.
wait_dump_match enabled "(^| )FileExit1( |$)" || fail "FileExit1 is not enabled"
DRIVEN+="FileExit1 "
xdotool key --delay 150 alt+f x
wait_gone "$w" || fail "the window did not close"

missing=""
for a in $ENABLED_SEEN; do case "$DRIVEN" in *" $a "*) ;; *) missing+=" $a" ;; esac; done
[ -z "$missing" ] || fail "enabled but never driven:$missing"
echo "passed: $(echo $DRIVEN | wc -w) commands"
