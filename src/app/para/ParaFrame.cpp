// Joining and re-folding the document around paragraph work, and the paragraph commands' frame.
#include "ParaFrame.h"

#include <algorithm>

namespace kolm::para {

int ParagraphIndexOfRow(const TREDaruCore& ed, int r) {
    r = std::min(r, ed.RowCount());
    int n = 0;
    for (int i = 0; i < r; ++i)
        if (ed.EndsWithCR(i)) ++n;
    return n;
}

void GetUnfolded(TREDaruCore& ed, IParaUi& ui) {
    TUpdateLock lock(ed);
    TNoScrollBars noBars(ui);
    app::TBusyGuard busy(ui);
    std::string joined;
    for (int a = ed.RowCount() - 1; a >= 1; --a) {
        const std::string_view above = ed.Rows(a - 1);
        if (!above.empty() && (above.back() == CR || above.back() == LF)) continue;
        joined.assign(above).append(ed.Rows(a));
        ed.SetRow(a - 1, joined);
        ed.DeleteRow(a);
    }
}

void GetFolded(TREDaruCore& ed, IParaUi& ui) {
    TUpdateLock lock(ed);
    TNoScrollBars noBars(ui);
    app::TBusyGuard busy(ui);
    // Every row's width := DefWrapPos and FoldRow of every row, re-reading the row count as
    // folding adds rows; the editor's whole-document re-fold does exactly that, skipping rows
    // that cannot change, and records into the current group like FoldRow.
    ed.RefoldAll();
}

TParaRange RangeOfSelection(const TREDaruCore& ed) {
    const int lastRow = ed.RowCount() - 1;
    const TSelArea& sel = ed.SelArea();
    TParaRange r{0, lastRow};
    if (sel.HasSel()) {
        const TPoint s = sel.SelStart();
        const TPoint e = sel.SelEnd();
        r.First = s.Y;
        r.Last = e.Y;
        // A selection that ends where a row starts does not take that row. An indented row starts
        // at its indent column, which is as far left as the caret goes there.
        const bool atRowStart = e.X <= 0 || (e.Y >= 0 && e.Y <= lastRow && ed.CaretPosToTextPos(e) <= 0);
        if (atRowStart && e.Y > s.Y) --r.Last;
    } else if (sel.HasRowSel()) {
        r.First = sel.FirstRow();
        r.Last = sel.LastRow();
    }
    r.First = std::clamp(r.First, 0, lastRow);
    r.Last = std::clamp(r.Last, r.First, lastRow);
    return r;
}

void EnsureOpenLastRow(TREDaruCore& ed) {
    if (ed.EndsWithCR(ed.RowCount() - 1)) ed.AppendRow(std::string());
}

void KeepCaretInDocument(TREDaruCore& ed) {
    const TPoint c = ed.CaretPos();
    if (c.Y < 0 || c.Y >= ed.RowCount()) ed.SetCaretPos(ed.ClampPos(c));
}

void RunCommandFrame(TREDaruCore& ed, IParaUi& ui, int foldMode, const std::function<void()>& body) {
    {
        app::TBusyGuard busy(ui);
        TUpdateLock lock(ed);
        try {
            body();
        } catch (...) {
            // Never leave a folding window's document joined into long rows.
            if (foldMode > 0) {
                try {
                    GetFolded(ed, ui);
                } catch (...) {
                }
            }
            KeepCaretInDocument(ed);
            throw;
        }
        if (foldMode > 0) GetFolded(ed, ui);
        KeepCaretInDocument(ed);
    }
    ui.Beep();
}

void RunParagraphCommand(TREDaruCore& ed, IParaUi& ui, int foldMode,
                         const std::function<void(TParaRange&)>& work) {
    RunCommandFrame(ed, ui, foldMode, [&] {
        TParaRange r = RangeOfSelection(ed);
        if (foldMode > 0) {
            r.First = ParagraphIndexOfRow(ed, r.First);
            r.Last = ParagraphIndexOfRow(ed, r.Last);
            GetUnfolded(ed, ui);
        }
        work(r);
    });
}

} // namespace kolm::para
