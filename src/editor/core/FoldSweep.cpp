// The whole-document re-fold (or unfold) in slices, and the paragraphs on the screen done ahead of it.
#include "FoldSweep.h"

#include "FoldInternal.h"
#include "Scoped.h"
#include "UndoGroup.h"
#include "UpdateLock.h"

#include <algorithm>
#include <climits>

namespace kolm {

namespace {

bool EndsParagraph(const TREDaruCore& ed, int row) {
    return row + 1 >= ed.RowCount() || ed.EndsWithCR(row);
}

int ParagraphStart(const TREDaruCore& ed, int row) {
    while (row > 0 && !ed.EndsWithCR(row - 1))
        --row;
    return row;
}

int ParagraphEnd(const TREDaruCore& ed, int row) {
    while (!EndsParagraph(ed, row))
        ++row;
    return row;
}

} // namespace

struct TFoldSweep::TState {
    FoldEngine::Tracker Loop;
    // Before FoldAhead, and as it left them.
    TPoint Caret, AheadCaret;
    TSelArea Sel, AheadSel;
    TBlkAttrList Blk;
    int MaxRowLength = 0;
    int DirtyFrom = INT_MAX;
    int RowCount = 0;
};

TFoldSweep::TFoldSweep(TREDaruCore& ed) : E(ed), F(std::make_unique<TState>()) {}

TFoldSweep::~TFoldSweep() = default;

void TFoldSweep::Start() {
    Begin(false);
}

void TFoldSweep::StartUnfold() {
    Begin(true);
}

void TFoldSweep::Begin(bool unfold) {
    PutBack();
    const int home = FPending && FParagraph >= 0 ? HomeRow() : -1;
    FUnfold = unfold;
    if (unfold) {
        const TUndoGroup group(E);
    } else {
        const auto width = std::int16_t(std::clamp(E.DefWrapPos(), int(INT16_MIN), int(INT16_MAX)));
        for (int i = 0; i < E.RowCount(); ++i)
            E.RowAttr(i).WrapPos = width;
    }
    F->Loop.Reset(E.RowCount());
    FNext = 0;
    FDone = 0;
    FPending = true;
    if (home >= 0) Follow(home, FParagraph, FOffset);
}

bool TFoldSweep::Run(int rows) {
    if (!FPending) return true;
    if (FAhead && !LeftAsAhead()) {
        // Something else changed the document or the caret: keep what it did, and fold all of it.
        FAhead = false;
        F->Loop.Reset(E.RowCount());
        FNext = 0;
        FDone = 0;
        FParagraph = -1;
    }
    if (!KeepsAhead(rows)) PutBack();
    const TUpdateLock lock(E, TUpdateLock::Quiet);
    TState& s = *F;
    const int from = FNext;
    const int before = E.RowCount();
    const auto swapLongest = [&] {
        const int longest = E.MaxRowLength();
        E.SetMaxRowLength(s.MaxRowLength);
        s.MaxRowLength = longest;
    };
    // Rows joined ahead and left in place: the loop works before them with its own caret and
    // longest row, and the rows it removes move them.
    if (FAhead) {
        std::swap(E.ViewState().FCaret, s.Caret);
        swapLongest();
    }
    if (FUnfold) {
        // Inside UnfoldAll's group, as its loop is (without opening another).
        const TUndoGroup group(E, TUndoGroup::Rejoin);
        FNext = FoldEngine(E, E.ViewState(), E.FoldSettings()).JoinFrom(FNext, rows);
    } else {
        FNext = FoldEngine(E, E.ViewState(), E.FoldSettings()).FoldFrom(F->Loop, FNext, rows);
    }
    for (int r = from; r < std::min(FNext, E.RowCount()); ++r)
        FDone += E.EndsWithCR(r);
    E.MarkDirtyFrom(0);
    if (FAhead) {
        const int delta = E.RowCount() - before;
        TPoint& caret = E.ViewState().FCaret;
        std::swap(caret, s.Caret);
        swapLongest();
        E.SetMaxRowLength(std::max(E.MaxRowLength(), s.MaxRowLength));
        s.DirtyFrom = E.DirtyFrom();
        if (caret.Y >= FFirst) caret.Y += delta;
        s.AheadCaret = caret;
        s.RowCount += delta;
        FFirst += delta;
        FLast += delta;
    }
    if (FNext >= E.RowCount()) FPending = false;
    return !FPending;
}

bool TFoldSweep::KeepsAhead(int rows) const {
    // Only the unfold's turns are known to end where they say: each joins the rows of one
    // paragraph. A walk of the re-fold can go on through paragraph ends.
    const TState& s = *F;
    if (!FAhead || !FUnfold || E.OnLineInsert || E.OnLineDelete)
        return false; // handlers told of rows by index
    if (E.SelArea().HasSel() || E.SelArea().HasRowSel() || s.Sel.HasSel() || s.Sel.HasRowSel()) return false;
    if (!E.BlkAttr().Empty() || !s.Blk.Empty()) return false;
    // The turns join paragraphs that start before the slice's last row, and the rows joined
    // ahead start a paragraph.
    return rows < FFirst - FNext;
}

int TFoldSweep::FoldQuietly(int first, int last, std::size_t savedAt) {
    std::vector<TRow> rows;
    for (int r = first; r <= last; ++r) {
        const TRowAttr& a = E.RowAttr(r);
        rows.push_back(
            {std::string(E.Rows(r)), a, a.ColAttr ? std::make_unique<TColAttrList>(*a.ColAttr) : nullptr});
    }
    FSaved.insert(FSaved.begin() + std::ptrdiff_t(savedAt), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    const int before = E.RowCount();
    if (FUnfold) {
        FoldEngine(E, E.ViewState(), E.FoldSettings()).JoinFrom(first, last - first + 1);
        return last + E.RowCount() - before;
    }
    // A walk from each paragraph start, which ends at the paragraph's end: what the document loop
    // does there, short of the steps that would find nothing left to change.
    FoldEngine engine(E, E.ViewState(), E.FoldSettings());
    engine.StopAtParagraphEnd = true;
    for (int i = first; i <= last + E.RowCount() - before && i < E.RowCount(); i = ParagraphEnd(E, i) + 1)
        engine.FoldRow(i);
    return last + E.RowCount() - before;
}

void TFoldSweep::Follow(int first, int paragraph, std::size_t offset) {
    FParagraph = paragraph;
    FOffset = offset;
    FHomeRow = -1;
    FFromEnd = E.RowCount() - first;
    FHomeRows.clear();
    for (int r = first; r <= ParagraphEnd(E, first); ++r)
        FHomeRows.emplace_back(E.Rows(r));
}

int TFoldSweep::HomeRow() {
    if (FHomeRow >= 0) return FHomeRow;
    // Until the loop reaches it, the paragraph and the rows after it stay as they were.
    const int first = E.RowCount() - FFromEnd;
    bool same = first >= FNext && first + int(FHomeRows.size()) <= E.RowCount() &&
                (first == 0 || E.EndsWithCR(first - 1));
    for (std::size_t k = 0; same && k < FHomeRows.size(); ++k)
        same = E.Rows(first + int(k)) == FHomeRows[k];
    if (same) return first;
    // Reached: counted from the loop's row, before which FDone paragraphs end.
    int row = ParagraphStart(E, std::min(FNext, E.RowCount() - 1));
    int index = FDone;
    for (; index > FParagraph && row > 0; --index)
        row = ParagraphStart(E, row - 1);
    for (; index < FParagraph && row < E.RowCount(); ++index)
        row = ParagraphEnd(E, row) + 1;
    row = std::min(row, E.RowCount() - 1);
    if (index == FParagraph && ParagraphEnd(E, row) < FNext) FHomeRow = row; // behind the loop: final
    return row;
}

TPoint TFoldSweep::CaretAt(int first) const {
    const int last = ParagraphEnd(E, first);
    std::size_t offset = FOffset;
    int row = first;
    // At a row's end the caret goes to the start of the next row of the same paragraph.
    while (row < last && offset >= E.Rows(row).size()) {
        offset -= E.Rows(row).size();
        ++row;
    }
    const std::size_t len = E.Rows(row).size() - (E.EndsWithCR(row) ? 1 : 0);
    return E.TextPosToCaretPos({int(std::min(offset, len)), row});
}

void TFoldSweep::FoldAhead(int above, int below) {
    // What the screen shows stays while the loop has not reached it.
    if (FAhead && above == FAbove && below == FBelow && FFirst > FNext && LeftAsAhead()) return;
    PutBack();
    FAbove = above;
    FBelow = below;
    if (!FPending || FParagraph < 0) return;
    const int n = E.RowCount();
    // The first paragraph the loop has not reached.
    int start = FNext;
    while (start > 0 && start < n && !E.EndsWithCR(start - 1))
        ++start;
    const int home = HomeRow();
    TState& s = *F;
    s.Caret = E.CaretPos();
    s.Sel = E.SelArea();
    s.Blk = E.BlkAttr();
    s.MaxRowLength = E.MaxRowLength();
    s.DirtyFrom = E.DirtyFrom();
    FSaved.clear();
    FAheadTexts.clear();
    const TUpdateLock lock(E, TUpdateLock::Quiet);
    const TOnExit recording([&ed = E, was = E.Recording()] { ed.SetRecording(was); });
    E.SetRecording(false);
    const Scoped<decltype(E.OnBeforeChange)> beforeChange(E.OnBeforeChange, nullptr);
    const Scoped<decltype(E.OnChange)> change(E.OnChange, nullptr);
    const Scoped<decltype(E.OnLineInsert)> lineInsert(E.OnLineInsert, nullptr);
    const Scoped<decltype(E.OnLineDelete)> lineDelete(E.OnLineDelete, nullptr);
    const Scoped<decltype(E.OnUndoChange)> undoChange(E.OnUndoChange, nullptr);

    // The caret's paragraph first, when the loop has not reached it; the caret goes to the place
    // of its byte of the paragraph.
    if (home >= start && start < n) {
        FFirst = home;
        FLast = FoldQuietly(home, ParagraphEnd(E, home), 0);
    } else {
        FFirst = std::min(start, n);
        FLast = FFirst - 1;
    }
    TPoint at = CaretAt(home);
    // Then paragraph by paragraph below and above it, as far as the screen reaches.
    while (FLast < at.Y + below && FLast + 1 < E.RowCount() && FLast + 1 >= start)
        FLast = FoldQuietly(FLast + 1, ParagraphEnd(E, FLast + 1), FSaved.size());
    while (at.Y - above < FFirst && FFirst > start) {
        const int last = FFirst - 1;
        const int first = ParagraphStart(E, last);
        const int delta = FoldQuietly(first, last, 0) - last;
        FFirst = first;
        FLast += delta;
        at.Y += delta;
    }
    E.PutCaret(at);
    s.AheadCaret = at;
    s.AheadSel = E.SelArea();
    s.RowCount = E.RowCount();
    for (int r = FFirst; r <= FLast; ++r)
        FAheadTexts.emplace_back(E.Rows(r));
    FAhead = true;
}

bool TFoldSweep::LeftAsAhead() const {
    const TState& s = *F;
    const auto sameSel = [](const TSelArea& a, const TSelArea& b) {
        return a.AnchorPos == b.AnchorPos && a.ActivePos == b.ActivePos && a.RowAnchor == b.RowAnchor &&
               a.RowActive == b.RowActive;
    };
    if (E.RowCount() != s.RowCount || E.CaretPos() != s.AheadCaret || !sameSel(E.SelArea(), s.AheadSel)) return false;
    for (int r = FFirst; r <= FLast; ++r)
        if (E.Rows(r) != FAheadTexts[std::size_t(r - FFirst)]) return false;
    return true;
}

void TFoldSweep::PutBack() {
    if (!FAhead) return;
    FAhead = false;
    for (int r = FLast; r >= FFirst; --r)
        E.RawRemove(r);
    for (std::size_t k = 0; k < FSaved.size(); ++k) {
        TRow& row = FSaved[k];
        const int r = FFirst + int(k);
        E.RawInsert(r, std::move(row.Text), row.Attr);
        E.RowAttr(r).ColAttr = std::move(row.Cols);
    }
    FSaved.clear();
    FAheadTexts.clear();
    TState& s = *F;
    E.PutCaret(s.Caret);
    E.SelArea() = s.Sel;
    E.BlkAttr() = s.Blk;
    E.SetMaxRowLength(s.MaxRowLength);
    E.SetDirtyFrom(s.DirtyFrom);
    // The row store's gap back where the loop works (a row in and out there), so that moving it
    // across the document falls to this call and not to the next slice.
    if (FFirst > FNext && FNext < E.RowCount()) {
        E.RawInsert(FNext, std::string(), TRowAttr());
        E.RawRemove(FNext);
    }
}

} // namespace kolm
