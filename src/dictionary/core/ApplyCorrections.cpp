// Offsets of the checked text count bytes in paragraph form, where each paragraph end is CR LF; they
// are turned into text positions by walking the rows, which folding leaves byte for byte the same.
#include "dictionary/core/ApplyCorrections.h"

#include <editor/core/UndoGroup.h>

#include <algorithm>
#include <climits>

namespace kolm::dictionary {

namespace {

// Bytes of row y in paragraph form.
std::size_t FormSize(const TREDaruCore& ed, int y) {
    return ed.Rows(y).size() + (ed.EndsWithCR(y) ? 1 : 0);
}

std::size_t OffsetOf(const TREDaruCore& ed, TPoint p) {
    std::size_t n = 0;
    for (int y = 0; y < p.Y; ++y)
        n += FormSize(ed, y);
    return n + std::size_t(p.X);
}

TPoint PositionOf(const TREDaruCore& ed, std::size_t offset) {
    const int last = ed.RowCount() - 1;
    for (int y = 0; y < last; ++y) {
        const std::size_t n = FormSize(ed, y);
        if (offset < n || (offset == n && !ed.EndsWithCR(y)))
            return {int(std::min(offset, ed.Rows(y).size())), y};
        offset -= n;
    }
    return {int(std::min(offset, ed.Rows(last).size())), last};
}

} // namespace

TCheckRange CheckRangeOf(const TREDaruCore& ed) {
    const TSelArea& sel = ed.SelArea();
    const int lastRow = ed.RowCount() - 1;
    if (sel.HasSel()) {
        const TPoint s = ed.ClampPos(sel.SelStart());
        return {ed.SelText(), {std::max(0, ed.CaretPosToTextPos(s)), s.Y}};
    }
    if (sel.HasRowSel()) return {ed.SelText(), {0, std::clamp(sel.FirstRow(), 0, lastRow)}};
    return {ed.Text(), {0, 0}};
}

void ApplyCorrections(TREDaruCore& ed, TPoint from, const std::vector<TCorrection>& corrections) {
    if (corrections.empty()) return;
    const std::size_t base = OffsetOf(ed, from);
    // Each start is an offset in the corrected text; in the document as it is, the corrections
    // before it have not yet changed the lengths.
    std::vector<std::size_t> starts;
    long long shift = 0;
    for (const TCorrection& c : corrections) {
        starts.push_back(std::size_t((long long)c.Start - shift));
        shift += (long long)c.Text.size() - (long long)c.OldLength;
    }
    const TUndoGroup group(ed);
    TSelArea& sel = ed.SelArea();
    sel.ClearRowSel();
    for (std::size_t i = corrections.size(); i-- > 0;) {
        const TPoint s = PositionOf(ed, base + starts[i]);
        const TPoint e = PositionOf(ed, base + starts[i] + corrections[i].OldLength);
        sel.SetAnchorPos(ed.TextPosToCaretPos(s));
        sel.SetActivePos(ed.TextPosToCaretPos(e));
        ed.SetCaretPos(sel.SelEnd());
        ed.UpdateSelState();
        ed.SetSelText(corrections[i].Text);
    }
    ed.ScrollToCaret();
}

} // namespace kolm::dictionary
