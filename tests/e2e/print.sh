#!/usr/bin/env bash
# Printing from the real window: File > Print to a PDF file through the print dialog (the file is
# asked for, then read back with pdftotext), the preview with a page turn (screenshots), and Cancel
# in the progress window while a large document's preview is laid out.
set -u
source "$KOLM_E2E_LIB" "$1"
need pdftotext
need python3
use_dump

f="$WORK/memo.txt"
python3 - "$f" <<'PY'
import sys
with open(sys.argv[1], "wb") as out:
    for i in range(1, 151):
        out.write(b"row %d " % i + "日本語の行".encode("cp932") + b"\r\n")
PY
printf '[Print]\r\nLineNumber=1\r\n' >"$KOLM_E2E_SETTINGS"
start_editor "$f"
w=$(wait_window "^KolmEditor - $WORK/") || fail "no window"
focus "$w"
wait_dump active FormMain || fail "the window is not active"

# ---- Print to PDF ----
xdotool key ctrl+p
d=$(wait_window '^印刷$') || fail "no print dialog"
wait_dump active frmPrint || fail "the print dialog is not active (active: $(dump_get active))"
artefact print-dialog
xdotool key alt+p
fd=$(wait_window '^PDF ファイルに印刷$') || fail "no file dialog for the PDF"
focus "$fd"
xdotool key ctrl+a
type_path "$WORK/out.pdf"
until_state $WAIT test -s "$WORK/out.pdf" || fail "no PDF written"
wait_gone "$d" || fail "the print dialog stayed open"
focus "$w"
wait_dump active FormMain || fail "the window is not active after printing"
text=$(pdftotext -layout "$WORK/out.pdf" -)
grep -q '\[memo.txt\]' <<<"$text" || fail "no header in: $text"
grep -Eq '^1: *row 1 日本語の行' <<<"$text" || fail "no first row in: $text"
grep -Eq '150: *row 150 日本語の行' <<<"$text" || fail "no last row in: $text"
grep -q -- '- 2 -' <<<"$text" || fail "no footer of page 2"

# ---- Preview and a page turn ----
xdotool key --delay 150 alt+f v
p=$(wait_window '^印刷プレビュー') || fail "no preview"
wait_dump active FormStrPreview || fail "the preview is not active (active: $(dump_get active))"
focus "$p"
artefact print-preview-1
xdotool key Next
sleep 0.5
artefact print-preview-2
cmp -s "$ARTEFACTS/print-preview-1.png" "$ARTEFACTS/print-preview-2.png" && fail "the page did not turn"
xdotool key alt+c
wait_gone "$p" || fail "the preview stayed open"
focus "$w"
wait_dump active FormMain || fail "the window is not active after the preview"
no_warnings
kill "${PIDS[0]}" 2>/dev/null
wait "${PIDS[0]}" 2>/dev/null
PIDS=()

# ---- Cancel while a large preview is laid out (no state dump: it would copy the text) ----
unset KOLM_E2E_DUMP
# 180 MB of prose: its layout takes more than a second here, many times the steps up to the Escape
# (a smaller file can finish its layout before the key arrives, and the preview then opens).
big="$WORK/big.txt"
python3 - "$big" <<'PY'
import sys
line = ("吾輩は猫である。名前はまだ無い。".encode("cp932") + b" the quick brown fox jumps over the lazy dog ") * 2 + b"\r\n"
with open(sys.argv[1], "wb") as out:
    out.write(line * 1150000)
PY
start_editor "$big"
w=$(wait_window "^KolmEditor - .*$(basename "$big")$") || fail "no window for the large file"
focus "$w"
xdotool key --delay 150 alt+f v
pr=$(wait_window '^しばらくお待ち下さい') || fail "no progress window"
# The key goes at once, without the usual pause or a screenshot: the layout must still be running.
xdotool windowfocus --sync "$pr"
xdotool key Escape
wait_gone "$pr" || fail "the progress window stayed open"
# The window takes commands again, and no preview came.
focus "$w"
xdotool key ctrl+p
d=$(wait_window '^印刷$') || fail "no print dialog after the cancel"
[ -z "$(xdotool search --onlyvisible --name '^印刷プレビュー' 2>/dev/null)" ] || fail "the cancelled preview opened"
program_alive || fail "the program ended"
echo "passed"
