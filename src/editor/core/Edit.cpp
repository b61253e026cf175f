// Editing at the caret: inserting text, deleting the selection, and the selection state that the
// host enables its commands from.
#include "REDaruCore.h"
#include "UndoGroup.h"
#include "UpdateLock.h"

#include <cp932/ByteClass.h>

namespace kolm {

namespace {

bool IsDroppedControl(char ch) {
    const unsigned char b = static_cast<unsigned char>(ch);
    return b < 0x20 && b != 0x09 && b != 0x0D;
}

} // namespace

void TREDaruCore::UpdateSelState() {
    const bool now = FSel.HasRowSel() || FSel.HasSel();
    if (now == FSel.Selected) return;
    FSel.Selected = now;
    if (now) {
        if (OnSelect) OnSelect();
    } else if (OnDisSelect) {
        OnDisSelect();
    }
}

void TREDaruCore::RecalcRowSelLimits() {
    FSel.MaxIndent = 0;
    FSel.MinWrapPos = 100000;
    if (!FSel.HasRowSel()) return;
    const int last = std::min(FSel.LastRow(), RowCount() - 1);
    for (int r = std::max(FSel.FirstRow(), 0); r <= last; ++r) {
        const TRowAttr& a = FAttrs.At(std::size_t(r));
        FSel.MaxIndent = std::max<int>(FSel.MaxIndent, a.Indent);
        FSel.MinWrapPos = std::min<int>(FSel.MinWrapPos, a.WrapPos);
    }
}

void TREDaruCore::InsertText(std::string s) {
    const TUndoGroup group(*this);
    if (FSel.HasSel() || FSel.HasRowSel()) {
        const TUpdateLock lock(*this, TUpdateLock::Quiet);
        DeleteSelection();
    }
    s.erase(std::remove_if(s.begin(), s.end(), IsDroppedControl), s.end());

    if (FCaret.Y < 0) FCaret = {0, 0};
    int r = FCaret.Y;
    if (r >= RowCount()) {
        // A free caret below the text: the rows up to it come into being as empty paragraphs.
        const int lastRow = RowCount() - 1;
        const TRowAttr rec = FAttrs[std::size_t(lastRow)];
        if (!EndsWithCR(lastRow)) PutRow(lastRow, std::string(Rows(lastRow)) + CR, false);
        while (RowCount() < r)
            AddRow(std::string(1, CR), rec);
        AddRow(std::string(), rec);
    }

    std::string d;
    DisplayText(r, d);
    const int indent = std::max<int>(0, FAttrs[std::size_t(r)].Indent);
    int c = FCaret.X;
    while (c > 0 && c < int(d.size()) && d[std::size_t(c - 1)] == TabFill)
        --c;
    FCaret.X = c;
    // Past the End position. On a paragraph end that includes the column just after the CR:
    // inserting there would put the text at the start of the next paragraph.
    const int endCol = int(d.size()) - (EndsWithCR(r) ? 1 : 0);
    if (c > endCol) {
        if (HasOption(aoFreeCaret)) s.insert(0, std::size_t(c - endCol), ' ');
        CaretEnd();
        FKeySelecting = false;
        c = FCaret.X;
    } else if (c < indent) {
        c = indent;
        FCaret.X = c;
    }
    std::size_t p = std::size_t(std::max(0, ColumnToOffset(d, c, indent)));

    // At the start of a continuation row the text belongs to the end of the row above.
    if (r > 0 && !EndsWithCR(r - 1) && p == 0) {
        --r;
        p = Rows(r).size();
        FCaret = {int(DisplayText(r).size()), r};
    }

    const std::string old(Rows(r));
    p = std::min(p, old.size());
    const std::size_t k = s.size();
    std::string put;
    if (FInsertMode) {
        put.reserve(old.size() + k);
        put.append(old, 0, p).append(s).append(old, p, std::string::npos);
    } else if (k < old.size() - p) {
        put = old;
        const std::size_t last = p + k - 1;
        // Overwriting the lead byte of a character leaves its trail as a space. (A lead before a
        // CR is a character of its own, so the CR is never taken for a trail.)
        if (k > 0 && cp932::ByteTypeAt(old, last) == cp932::ByteType::Lead) put[last + 1] = ' ';
        put.replace(p, k, s);
    } else {
        put.assign(old, 0, p).append(s);
        if (EndsWithCR(r)) put.push_back(CR);
    }
    PutRow(r, put, false);
    const bool done = Rows(r) == put;
    if (done && FInsertMode && k > 0) {
        if (FAttrs[std::size_t(r)].ColAttr) FAttrs[std::size_t(r)].ColAttr->InsertZeroed(p, k);
        FBlkAttr.BytesInserted(r, int(p), int(k));
    }
    const bool vetoed = !done && Rows(r) == old;

    MarkDirty(r);
    FoldRow(r);

    // The caret goes after the inserted bytes. Folding only redistributes the bytes from row r
    // on, so their offset from the start of row r still finds them (and a lone lead byte typed
    // ahead of its trail leaves the caret between the two).
    FCaret = CaretAtOffset(r, vetoed ? p : p + k);

    if (!FUpdateLock) {
        ScrollToCaret();
        RepaintDirtyRows();
    }
}

void TREDaruCore::DeleteSelection() {
    const TUndoGroup group(*this);
    if (FSel.HasSel()) {
        TPoint s = FSel.SelStart();
        TPoint e = FSel.SelEnd();
        const int lastRow = RowCount() - 1;
        if (s.Y < 0) s = {0, 0};
        if (e.Y > lastRow) e = {INT_MAX, lastRow};
        s.Y = std::min(s.Y, lastRow);
        for (int n = e.Y - s.Y - 1; n > 0; --n)
            RemoveRow(s.Y + 1);
        if (e.Y > s.Y) e.Y = s.Y + 1;

        std::string d;
        DisplayText(s.Y, d);
        const int a = std::max(0, ColumnToOffset(d, s.X, std::max<int>(0, FAttrs[std::size_t(s.Y)].Indent)));
        const std::string head(Rows(s.Y));
        if (s.Y == e.Y) {
            const int b =
                std::max(a, ColumnToOffset(d, e.X, std::max<int>(0, FAttrs[std::size_t(s.Y)].Indent)));
            std::string put = head.substr(0, std::size_t(a)) + head.substr(std::size_t(b));
            PutRow(s.Y, put, false);
            if (Rows(s.Y) == put && b > a) {
                if (FAttrs[std::size_t(s.Y)].ColAttr)
                    FAttrs[std::size_t(s.Y)].ColAttr->Remove(std::size_t(a), std::size_t(b - a));
                FBlkAttr.BytesDeleted(s.Y, a, b - a);
            }
        } else {
            const int next = s.Y + 1;
            PutRow(s.Y, head.substr(0, std::size_t(a)), false);
            if (Rows(s.Y).size() == std::size_t(a)) {
                if (FAttrs[std::size_t(s.Y)].ColAttr)
                    FAttrs[std::size_t(s.Y)].ColAttr->Remove(std::size_t(a), head.size());
                FBlkAttr.BytesDeleted(s.Y, a, int(head.size()) - a);
            }
            DisplayText(next, d);
            const std::string_view tailRow = Rows(next);
            const int b =
                std::clamp(ColumnToOffset(d, e.X, std::max<int>(0, FAttrs[std::size_t(next)].Indent)), 0,
                           int(tailRow.size()));
            const std::string tail(tailRow.substr(std::size_t(b)));
            const std::size_t joinAt = Rows(s.Y).size();
            PutRow(s.Y, std::string(Rows(s.Y)) + tail, false);
            if (TColAttrList* dst = FAttrs[std::size_t(s.Y)].ColAttr.get()) {
                const TColAttrList* src = FAttrs[std::size_t(next)].ColAttr.get();
                dst->Remove(joinAt, SIZE_MAX);
                for (std::size_t i = 0; i < tail.size(); ++i)
                    (*dst)[joinAt + i] = src ? src->Get(std::size_t(b) + i) : TColAttr{};
            }
            FBlkAttr.BytesDeleted(next, 0, b);
            FBlkAttr.HeadMovedUp(s.Y, int(joinAt), int(tail.size()));
            if (next == RowCount() - 1)
                PutRow(next, std::string(), false);
            else
                RemoveRow(next);
            MarkDirtyFrom(s.Y);
        }
        FoldRow(s.Y);
        // The caret goes where the deleted bytes were. That is column s.X unless s lay inside a
        // tab's span, whose whole tab went with the selection.
        s.Y = std::min(s.Y, RowCount() - 1);
        FCaret = std::size_t(a) <= Rows(s.Y).size() ? TextPosToCaretPos({a, s.Y})
                                                    : CaretAtOffset(s.Y, std::size_t(a));
        FTopRow = std::min(FTopRow, FCaret.Y);
        FSel.AnchorPos = FSel.ActivePos = FCaret;
        // The row indexes of a row selection no longer mean anything; left standing, the next
        // typed character would delete those rows too.
        FSel.ClearRowSel();
    } else if (FSel.HasRowSel()) {
        const int first = std::max(FSel.FirstRow(), 0);
        const int last = std::min(FSel.LastRow(), RowCount() - 1);
        for (int r = last; r >= first; --r) {
            if (r == RowCount() - 1) {
                PutRow(r, std::string(), false);
                ClearColAttr(r);
            } else {
                RemoveRow(r);
            }
        }
        MarkDirtyFrom(first);
        if (RowCount() == 0) AddRow(std::string(), MakeRowAttr(true, 0, FFold.DefWrapPos));
        // The caret goes where the rows were, as it goes where deleted characters were: left
        // where it stood, it would point at whatever text moved up into its place, or past the
        // end of an emptied document.
        FCaret = TextPosToCaretPos({0, std::min(first, RowCount() - 1)});
        FTopRow = std::min(FTopRow, FCaret.Y);
        FSel.ClearRowSel();
    } else {
        return;
    }
    FTopRow = std::max(FTopRow, 0);
    RepaintDirtyRows();
    UpdateCaret();
}

void TREDaruCore::SelectAll() {
    // A character selection left standing would keep precedence: copy and delete would act on
    // it while everything shows selected.
    FSel.Collapse();
    FSel.RowAnchor = 0;
    FSel.RowActive = RowCount() - 1;
    RecalcRowSelLimits();
    UpdateSelState();
    RepaintAll();
}

} // namespace kolm
