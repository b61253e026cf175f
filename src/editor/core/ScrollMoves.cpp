// The view scrolled by the scroll bar and the wheel. Unless told to stay (Shift held), the caret
// comes along so that it stays in the view.
#include "REDaruCore.h"

namespace kolm {

void TREDaruCore::PutCaretRow(int row) {
    PutCaret({FCaret.X, row});
}

void TREDaruCore::ScrollViewUp(bool moveCaret) {
    SetTopRow(FTopRow - 1);
    if (moveCaret && FCaret.Y > FTopRow + FVisibleRowCount - 2) PutCaretRow(FCaret.Y - 1);
}

bool TREDaruCore::ScrollViewDown(int rows, bool moveCaret) {
    if (FTopRow > RowCount() - FVisibleRowCount) return false;
    SetTopRow(FTopRow + rows);
    if (moveCaret && FCaret.Y < FTopRow) PutCaretRow(FCaret.Y + rows);
    return true;
}

void TREDaruCore::ScrollPagesUp(int pages, bool moveCaret) {
    for (int i = 0; i < pages; ++i) {
        SetTopRow(std::max(0, FTopRow - FVisibleRowCount));
        if (moveCaret) PutCaretRow(std::max(0, FCaret.Y - FVisibleRowCount));
    }
}

void TREDaruCore::ScrollPagesDown(int pages, bool moveCaret) {
    const int vrc = FVisibleRowCount, rows = RowCount();
    const int vMax = std::max({rows - 1, FTopRow + vrc - 1, FCaret.Y});
    for (int i = 0; i < pages; ++i) {
        SetTopRow(std::max(0, std::min(vMax - vrc, FTopRow + vrc)));
        if (moveCaret) PutCaretRow(std::min(rows - 1, FCaret.Y + vrc));
    }
}

// The caret stays off the view's last row, which may show only in part.
void TREDaruCore::ScrollViewTo(int top, bool moveCaret) {
    SetTopRow(top);
    int y = std::clamp(FCaret.Y, FTopRow, std::max(FTopRow, FTopRow + FVisibleRowCount - 2));
    y = std::min(y, RowCount() - 1);
    if (moveCaret) PutCaretRow(y);
}

} // namespace kolm
