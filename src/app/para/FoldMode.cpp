// Switching the fold mode: joining all paragraphs or re-folding all rows, with the caret kept in
// its paragraph.
#include "FoldMode.h"
#include "ParaFrame.h"

#include <editor/core/Scoped.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kolm::para {

namespace {

TParagraphPos CaretParagraphPos(const TREDaruCore& ed) {
    const TPoint caret = ed.ClampPos(ed.CaretPos());
    int first = caret.Y;
    while (first > 0 && !ed.EndsWithCR(first - 1))
        --first;
    TParagraphPos p;
    p.FirstRow = first;
    p.Paragraph = ParagraphIndexOfRow(ed, first);
    for (int r = first; r < caret.Y; ++r)
        p.Offset += ed.Rows(r).size();
    p.Offset += std::size_t(std::max(0, ed.CaretPosToTextPos(caret)));
    return p;
}

TPoint CaretOfParagraphPos(const TREDaruCore& ed, const TParagraphPos& p) {
    const int lastRow = ed.RowCount() - 1;
    int row = 0;
    for (int seen = 0; row < lastRow && seen < p.Paragraph; ++row)
        if (ed.EndsWithCR(row)) ++seen;
    std::size_t offset = p.Offset;
    // At a row's end the caret goes to the start of the next row of the same paragraph.
    while (row < lastRow && !ed.EndsWithCR(row) && offset >= ed.Rows(row).size()) {
        offset -= ed.Rows(row).size();
        ++row;
    }
    const std::size_t len = ed.Rows(row).size() - (ed.EndsWithCR(row) ? 1 : 0);
    return ed.TextPosToCaretPos({int(std::min(offset, len)), row});
}

int ClampTopRow(const TREDaruCore& ed, int top) {
    return std::max(std::min(top, ed.RowCount() - ed.VisibleRowCount()), 0);
}

} // namespace

void DontFold(TREDaruCore& ed, IParaUi& ui) {
    app::TBusyGuard busy(ui);
    TUpdateLock lock(ed);
    TRefold unfold(ed);
    unfold.StartUnfold();
    {
        TNoScrollBars noBars(ui);
        unfold.FSweep.Finish();
    }
    unfold.Run(0);
    ui.SetScrollBars(TScrollBars::Both);
}

void TRefold::Start(int wrapPos, bool record) {
    if (!FPending) {
        FWasEdited = FEd.Edited();
        FAt = CaretParagraphPos(FEd);
        FScreenLine = std::clamp(FEd.CaretPos().Y - FEd.TopRow(), 0, FEd.VisibleRowCount() - 1);
    }
    FRecord = record;
    FShownTop = -1;
    // Row records hold the width in 16 bits.
    FEd.SetDefWrapPos(std::clamp(wrapPos, 1, int(INT16_MAX)));
    FSweep.Start();
    if (!FPending) FSweep.Follow(FAt.FirstRow, FAt.Paragraph, FAt.Offset);
    FPending = true;
}

void TRefold::StartUnfold() {
    // The caret goes to the start of its paragraph, which comes to the top of the view.
    FAt = CaretParagraphPos(FEd);
    FAt.Offset = 0;
    FScreenLine = 0;
    FRecord = FEd.Recording();
    FShownTop = -1;
    FEd.SetOptions(FEd.Options() & ~aoAutoFormat);
    FSweep.StartUnfold();
    FSweep.Follow(FAt.FirstRow, FAt.Paragraph, 0);
    FPending = true;
}

bool TRefold::Run(int rows, bool show) {
    if (!FPending) return true;
    if (rows == 0 && !show && FSweep.Pending()) {
        // What a re-fold's slice would put back first (an unfold's slice keeps it where it can).
        if (!FSweep.Unfolding()) FSweep.PutBack();
        return false;
    }
    const bool recording = FEd.Recording();
    FEd.SetRecording(FRecord);
    TOnExit restore([&] { FEd.SetRecording(recording); });
    if (rows > 0 ? !FSweep.Run(rows) : FSweep.Pending()) {
        if (!show) return false;
        FSweep.FoldAhead(FScreenLine, FEd.VisibleRowCount() - FScreenLine);
        FEd.SetTopRow(ClampTopRow(FEd, FEd.CaretPos().Y - FScreenLine));
        FEd.UpdateScrollBars();
        // Most slices fold rows far from the screen, which then shows what it showed.
        std::vector<std::string> view;
        for (int r = FEd.TopRow(); r < std::min(FEd.RowCount(), FEd.TopRow() + FEd.VisibleRowCount()); ++r)
            view.emplace_back(FEd.Rows(r));
        if (FEd.TopRow() != FShownTop || view != FShownRows) {
            FEd.RepaintAll();
            FShownTop = FEd.TopRow();
            FShownRows = std::move(view);
        }
        return false;
    }
    FPending = false;
    if (FSweep.Unfolding()) {
        // An unfold is an edit like any other: the document stays modified.
        const int row = std::min(FAt.Paragraph, FEd.RowCount() - 1);
        FEd.SetCaretPos(FEd.TextPosToCaretPos({0, row}));
        FEd.SetTopRow(ClampTopRow(FEd, row));
        FEd.UpdateScrollBars();
        FEd.RepaintAll();
        return true;
    }
    // The caret stays on its character, so a selection is no further from it than before (a
    // window resize refolds too, and must not take the selection away).
    const TPoint caret = CaretOfParagraphPos(FEd, FAt);
    FEd.PutCaret(caret);
    FEd.SetTopRow(ClampTopRow(FEd, caret.Y - FScreenLine));
    if (!FWasEdited) FEd.SetEdited(false);
    FEd.UpdateScrollBars();
    FEd.RepaintAll();
    return true;
}

double TRefold::Progress() const {
    if (!FPending) return 1;
    return std::clamp(double(FSweep.Position()) / std::max(FEd.RowCount(), 1), 0.0, 1.0);
}

void RefoldAt(TREDaruCore& ed, IParaUi& ui, int wrapPos) {
    app::TBusyGuard busy(ui);
    TUpdateLock lock(ed);
    TRefold refold(ed);
    refold.Start(wrapPos, ed.Recording());
    {
        TNoScrollBars noBars(ui);
        refold.FSweep.Finish();
    }
    refold.Run(0);
}

void BeginFoldAt(TREDaruCore& ed, IParaUi& ui, int mode) {
    ed.SetOptions(ed.Options() | aoAutoFormat);
    ui.SetScrollBars(mode == 1 ? TScrollBars::Vertical : TScrollBars::Both);
}

void FoldAt(TREDaruCore& ed, IParaUi& ui, int mode, int wrapPos) {
    BeginFoldAt(ed, ui, mode);
    RefoldAt(ed, ui, wrapPos);
}

void SwitchFoldMode(TREDaruCore& ed, IParaUi& ui, int mode, int wrapPos) {
    if (mode == 0)
        DontFold(ed, ui);
    else
        FoldAt(ed, ui, mode, wrapPos);
}

int WindowFoldColumn(const TFoldGeometry& g, int current) {
    if (g.CharWidth == 0) return current;
    int width = g.EditorWidth - g.LeftMgn;
    if (g.VerticalScrollBar) width -= g.ScrollBarWidth + g.CharWidth / 2;
    const int column = width / g.CharWidth - (g.FoldMark ? 3 : 1);
    return column < 3 ? current : column;
}

} // namespace kolm::para
