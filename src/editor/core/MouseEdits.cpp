// What the mouse does to the document: clicks and drags that place the caret and select text or
// whole rows, the ruler drags that set the rows' indent and wrap column, and the double-click
// selection of a word or a highlighted run. Positions are cells; the widget converts the pixels.
#include "REDaruCore.h"

#include "UndoGroup.h"

#include <cp932/ByteClass.h>

namespace kolm {

namespace {

// Covers ASCII letters and digits only, whatever the locale. The trail byte of a two-byte
// character can have the value of a letter, so a caller must also check the byte's type.
bool IsAlnum(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

} // namespace

// Takes the two rows in either order and cuts the range to the rows that exist; a range wholly
// outside the document marks nothing.
void TREDaruCore::MarkRowsDirty(int from, int to) {
    if (from > to) std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, RowCount() - 1);
    for (int r = from; r <= to; ++r)
        MarkDirty(r);
}

void TREDaruCore::MarkSelRowsDirty() {
    if (FSel.HasSel()) MarkRowsDirty(FSel.SelStart().Y, FSel.SelEnd().Y);
}

// A cell on the second half of a two-byte character moves to its first half: with such a character
// in cells 0 and 1, cell 1 becomes 0. Cells outside the rows or past a row's end come back
// unchanged.
TPoint TREDaruCore::SnapCellOffTrail(TPoint cell) const {
    if (cell.Y < 0 || cell.Y >= RowCount()) return cell;
    const std::string d = DisplayText(cell.Y);
    if (cell.X > 0 && cell.X < int(d.size()) && cp932::IsTrailByte(d, std::size_t(cell.X))) --cell.X;
    return cell;
}

// The rows of the old text selection are marked before Collapse, while their range can still be
// read.
void TREDaruCore::ClickRow(int row, bool extend) {
    MarkSelRowsDirty();
    MarkDirty(row);
    FSel.Collapse();
    // The old row range is read before the anchor moves, so that rows losing the selection are
    // repainted too: with rows 2 to 5 selected, a plain click on row 9 marks 2 to 9.
    const int oldFirst = FSel.HasRowSel() ? FSel.FirstRow() : row;
    const int oldLast = FSel.HasRowSel() ? FSel.LastRow() : row;
    if (extend && FSel.HasRowSel()) {
        FSel.SetRowActive(row);
    } else {
        FSel.SetRowAnchor(row);
        FSel.SetRowActive(row);
    }
    MarkRowsDirty(std::min(oldFirst, FSel.FirstRow()), std::max(oldLast, FSel.LastRow()));
    RecalcRowSelLimits();
    RepaintDirtyRows();
}

// Only rows between the previous and the new active row can change their look, whether the
// selection grows or shrinks. A negative lastRow means there was no previous row, and then just
// the new one is marked.
void TREDaruCore::DragRow(int lastRow, int row) {
    FSel.SetRowActive(row);
    MarkRowsDirty(lastRow < 0 ? row : lastRow, row);
    RecalcRowSelLimits();
    RepaintDirtyRows();
}

// The caret goes to the start of the row after the selection, inside the document.
void TREDaruCore::EndRowDrag() {
    int row = FSel.LastRow() + 1;
    if (!HasOption(aoFreeCaret)) row = std::min(row, RowCount() - 1);
    PutCaret({0, row});
}

// An extending click anchors the selection at the caret and leaves the caret where it is, so the
// next extending click starts from the same place. A plain click collapses the selection to the
// cell and moves the caret there.
void TREDaruCore::ClickText(TPoint cell, bool extend) {
    SetTrailSnapLeft(true);
    cell = SnapCellOffTrail(cell);
    if (FSel.HasRowSel()) {
        MarkRowsDirty(FSel.FirstRow(), FSel.LastRow());
        FSel.ClearRowSel();
    }
    if (extend) {
        // The old active end counts in the range to mark: with the caret on row 5 and the active
        // end going from row 9 to row 3, rows 3 to 9 are marked.
        const TPoint oldActive = FSel.ActivePos;
        FSel.SetAnchorPos(ClampPos(FCaret));
        FSel.SetActivePos(ClampPos(cell));
        MarkRowsDirty(std::min({oldActive.Y, FSel.AnchorPos.Y, FSel.ActivePos.Y}),
                      std::max({oldActive.Y, FSel.AnchorPos.Y, FSel.ActivePos.Y}));
    } else {
        MarkSelRowsDirty();
        const TPoint c = ClampPos(cell);
        FSel.SetAnchorPos(c);
        FSel.SetActivePos(c);
        PutCaret(cell);
    }
}

// Returns false, with oldActive untouched, when the caret is already on the cell. On true,
// oldActive holds the selection's previous moving end.
bool TREDaruCore::DragText(TPoint cell, TPoint& oldActive) {
    cell = SnapCellOffTrail(cell);
    cell.X = std::min(cell.X, std::max(FMaxRowLength, 0));
    if (cell == FCaret) return false;
    oldActive = FSel.ActivePos;
    FSel.SetActivePos(ClampPos(cell));
    PutCaret(cell);
    return true;
}

// Returns false once there is nothing left to scroll or select in that direction. Otherwise the
// selection is moved first, because the caret is then placed from it.
bool TREDaruCore::AutoScrollText(TDragEdge edge, TPoint to, int viewPos) {
    const int rows = RowCount();
    switch (edge) {
    case TDragEdge::Below:
        // Both the view and the selection must have reached the end: with 100 rows and 20 visible,
        // the top row is at least 79 and the active end is on row 99.
        if (FTopRow + FVisibleRowCount >= rows - 1 && FSel.ActivePos.Y >= rows - 1) return false;
        FSel.SetActivePos(ClampPos(SnapCellOffTrail(to)));
        SetTopRow(std::max(0, viewPos));
        PutCaret(FSel.ActivePos);
        return true;
    case TDragEdge::Above:
        if (FSel.SelStart().Y == 0 && FTopRow == 0) return false;
        FSel.SetActivePos(ClampPos(SnapCellOffTrail(to)));
        SetTopRow(std::max(0, viewPos));
        PutCaret(FSel.SelStart());
        return true;
    case TDragEdge::Right:
        if (FSel.ActivePos.X >= FMaxRowLength) return false;
        FSel.SetActivePos(ClampPos(SnapCellOffTrail(to)));
        SetLeftCol(std::max(0, viewPos));
        PutCaret(FSel.ActivePos);
        return true;
    case TDragEdge::Left:
        if (FSel.ActivePos.X == 0 || FLeftCol == 0) return false;
        FSel.SetActivePos(ClampPos(SnapCellOffTrail(to)));
        SetLeftCol(viewPos);
        PutCaret(FSel.ActivePos);
        return true;
    }
    return false;
}

// Rows are selected whole, so the left and right edges do nothing here.
bool TREDaruCore::AutoScrollRows(TDragEdge edge, int to, int viewPos) {
    const int rows = RowCount();
    if (edge == TDragEdge::Below) {
        if (FSel.RowActive >= rows - 1 && FTopRow + FVisibleRowCount >= rows - 1) return false;
        FSel.SetRowActive(to);
        SetTopRow(std::max(0, std::min(viewPos, rows - 1)));
    } else if (edge == TDragEdge::Above) {
        if (FSel.FirstRow() == 0 && FTopRow == 0) return false;
        FSel.SetRowActive(to);
        SetTopRow(std::max(0, viewPos));
    } else {
        return false;
    }
    RecalcRowSelLimits();
    return true;
}

// The first selected row decides. Columns beyond WrapPos - 8 count as that limit, so with wrap 60
// and indent 52, column 55 still grabs the indent; column 60 is the wrap column, which is tested
// first.
TRulerGrab TREDaruCore::RulerGrabAt(int col) const {
    const TRowAttr& a = RowAttr(FSel.FirstRow());
    if (col == a.WrapPos) return TRulerGrab::Wrap;
    if (a.Indent == std::min<int>(col, a.WrapPos - 8)) return TRulerGrab::Indent;
    return TRulerGrab::None;
}

// The dragged column is held where it suits the tightest selected row: with MaxIndent 4 the wrap
// column stops at 12, and with MinWrapPos 60 the indent stops at 52.
void TREDaruCore::DragRuler(TRulerGrab grab, int col) {
    FSel.DragCol =
        grab == TRulerGrab::Wrap ? std::max(col, FSel.MaxIndent + 8) : std::min(col, FSel.MinWrapPos - 8);
}

// Changes every selected record as one undo group, and folds only afterwards, so row indexes hold
// still while the changes are recorded. When read-only or without selected rows, only the limits
// are recalculated.
void TREDaruCore::ChangeSelRowAttrs(const std::function<void(TRowAttr&)>& change) {
    if (!ReadOnly() && FSel.HasRowSel()) {
        const TUndoGroup group(*this);
        const int last = std::min(FSel.LastRow(), RowCount() - 1);
        for (int r = FSel.FirstRow(); r <= last; ++r) {
            const TRowAttr old = RowAttr(r);
            TRowAttr& a = RowAttr(r);
            change(a);
            a.Dirty = 1;
            RecordAttrChange(r, old);
        }
        // The bounds are read again on each round, since folding can change the number of rows.
        for (int r = FSel.FirstRow(); r <= FSel.LastRow() && r < RowCount(); ++r)
            FoldRow(r);
    }
    RecalcRowSelLimits();
}

void TREDaruCore::ApplyWrapDrag(int col) {
    // The upper bound is the largest 16-bit value, so a column of 40000 is stored as 32767 and not
    // as a negative number.
    ChangeSelRowAttrs([col](TRowAttr& a) { a.WrapPos = std::int16_t(std::clamp(col, 8, 32767)); });
}

void TREDaruCore::ApplyIndentDrag(int col, bool absolute) {
    // Taken before the first row's own indent changes. A relative drag keeps the rows'
    // differences: indents 4 and 8 dragged to 6 become 6 and 10, while an absolute one makes both
    // 6.
    const int delta = !ReadOnly() && FSel.HasRowSel() ? col - RowAttr(FSel.FirstRow()).Indent : 0;
    ChangeSelRowAttrs([&](TRowAttr& a) {
        // No indent comes closer than 8 columns to its row's wrap column, where folding would
        // have no room left.
        const int v = absolute ? col : a.Indent + delta;
        // The inner max keeps the clamp's bounds in order when the wrap column is below 8.
        a.Indent = std::int16_t(std::clamp(v, 0, std::max(0, a.WrapPos - 8)));
    });
}

// Works on byte offsets, with first inside the selection and after just past it, and converts them
// to cells at the end. A highlighted run wins over a two-byte character, and that over a word; on
// anything else the old selection stays.
void TREDaruCore::SelectWordAtCaret() {
    const TPoint caret = FCaret;
    if (caret.Y < 0 || caret.Y >= RowCount()) return;
    const int c = CaretPosToTextPos(caret);
    const std::string_view text = Rows(caret.Y);
    // The offset is negative when the caret stands in the row's indent.
    if (c < 0 || c >= int(text.size())) return;
    TPoint first{c, caret.Y}, after{c + 1, caret.Y};
    auto entry = [this](int row, int i) {
        const TRowAttr& a = RowAttr(row);
        return a.ColAttr ? a.ColAttr->Get(std::size_t(i)) : TColAttr{};
    };
    // Widens [first, after) over the bytes `in` accepts, across row ends; `in` is asked only about
    // bytes inside their rows.
    auto grow = [&](auto in) {
        for (;;) {
            if (first.X > 0 && in(first.Y, first.X - 1)) {
                --first.X;
            } else if (first.X == 0 && first.Y > 0 && !Rows(first.Y - 1).empty() &&
                       in(first.Y - 1, int(Rows(first.Y - 1).size()) - 1)) {
                --first.Y;
                first.X = int(Rows(first.Y).size()) - 1;
            } else {
                break;
            }
        }
        for (;;) {
            const int len = int(Rows(after.Y).size());
            if (after.X < len && in(after.Y, after.X)) {
                ++after.X;
            } else if (after.X >= len && after.Y + 1 < RowCount() && !Rows(after.Y + 1).empty() &&
                       in(after.Y + 1, 0)) {
                // Byte 0 of the next row was just accepted, so the end lies after it. For rows
                // "foo" and "bar" the end goes from offset 3 of the first to 1 and then 3 of the
                // second.
                ++after.Y;
                after.X = 1;
            } else {
                break;
            }
        }
    };
    const TColAttr here = entry(caret.Y, c);
    if (here.Active) {
        // The highlighted run.
        grow([&](int row, int i) {
            const TColAttr e = entry(row, i);
            return e.Active && e.Color == here.Color && e.Style == here.Style;
        });
    } else if (cp932::ByteTypeAt(text, std::size_t(c)) == cp932::ByteType::Lead) {
        after.X = c + 2;
    } else if (cp932::ByteTypeAt(text, std::size_t(c)) == cp932::ByteType::Single &&
               IsAlnum((unsigned char)text[std::size_t(c)])) {
        // The word.
        grow([this](int row, int i) {
            const std::string_view s = Rows(row);
            return IsAlnum((unsigned char)s[std::size_t(i)]) &&
                   cp932::ByteTypeAt(s, std::size_t(i)) == cp932::ByteType::Single;
        });
    } else {
        return;
    }
    MarkSelRowsDirty();
    FSel.SetAnchorPos(TextPosToCaretPos(first));
    FSel.SetActivePos(TextPosToCaretPos(after));
    UpdateSelState();
    MarkRowsDirty(first.Y, after.Y);
    RepaintDirtyRows();
}

} // namespace kolm
