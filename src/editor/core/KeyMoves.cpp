// The caret keys that move by rows and pages and to the ends of a row or of the document, with
// the view following.
#include "REDaruCore.h"

namespace kolm {

void TREDaruCore::ShiftKey(bool caretMove) {
    if (!FKeySelecting && caretMove) {
        if (FSel.HasSel()) {
            const int last = std::min(FSel.SelEnd().Y, RowCount() - 1);
            for (int r = std::max(FSel.SelStart().Y, 0); r <= last; ++r)
                MarkDirty(r);
        }
        FSel.AnchorPos = FSel.ActivePos = ClampPos(FCaret);
        RepaintDirtyRows();
    }
    FKeySelecting = true;
    MarkDirty(FCaret.Y);
}

void TREDaruCore::ScrollRows(int delta) {
    SetTopRow(FTopRow + delta);
    RepaintAll();
    UpdateScrollBars();
    UpdateCaret();
}

// The column stays; at the top of the view the view scrolls first.
void TREDaruCore::RowUp() {
    TPoint c = FCaret;
    if (c.Y == FTopRow && FTopRow > 0) {
        ScrollRows(-1);
        c = FCaret; // showing the caret can move it off a trail byte
        PutCaret({c.X, c.Y - 1});
        ScrollToCaret();
        UpdateCaret();
    } else if (c.Y > 0) {
        PutCaret({c.X, c.Y - 1});
        ScrollToCaret();
    }
}

// Near the bottom of the view the view scrolls first, so the caret keeps its place on screen.
void TREDaruCore::RowDown() {
    TPoint c = FCaret;
    const int rows = RowCount();
    const bool free = HasOption(aoFreeCaret);
    if (c.Y >= FTopRow + FVisibleRowCount - 2 && (c.Y < rows - 2 || free)) {
        if (FTopRow <= rows - FVisibleRowCount) ScrollRows(1);
        c = FCaret;
        PutCaret({c.X, c.Y + 1});
        ScrollToCaret();
    } else if (c.Y < rows - 1 || free) {
        PutCaret({c.X, c.Y + 1});
        ScrollToCaret();
    }
}

void TREDaruCore::PageUp() {
    const TPoint c = FCaret;
    if (FTopRow == 0 && c.Y <= 0) return;
    SetTopRow(std::max(0, FTopRow - FVisibleRowCount));
    PutCaret({c.X, std::max(0, c.Y - FVisibleRowCount)});
    RepaintAll();
    ScrollToCaret();
}

void TREDaruCore::PageDown() {
    const TPoint c = FCaret;
    const int rows = RowCount(), vrc = FVisibleRowCount;
    if (rows - FTopRow <= 0 || c.Y >= rows - 1) return;
    int y = c.Y + vrc, top = FTopRow + vrc;
    if (!HasOption(aoFreeCaret)) {
        y = std::min(y, rows - 1);
        top = std::max(0, std::min(top, rows - vrc));
    }
    SetTopRow(top);
    PutCaret({c.X, y});
    RepaintAll();
    ScrollToCaret();
}

// Home: to the row's indent, or the first row's; the view goes back to its first column.
void TREDaruCore::RowStart(bool ofDocument) {
    const TPoint c = FCaret;
    if (ofDocument)
        PutCaret({FAttrs.At(0).Indent, 0});
    else
        PutCaret({c.Y < RowCount() ? int(RowAttr(c.Y).Indent) : 0, c.Y});
    if (FLeftCol > 0) {
        SetLeftCol(0);
        RepaintAll();
    }
    ScrollToCaret();
}

// End: nothing below the last row; the document's end is after the last row's last character.
bool TREDaruCore::RowEndKey(bool ofDocument) {
    if (ofDocument) {
        const int last = RowCount() - 1;
        PutCaret({int(DisplayText(last).size()), last});
    } else {
        if (FCaret.Y >= RowCount()) return false;
        CaretEnd();
    }
    ScrollToCaret();
    return true;
}

} // namespace kolm
