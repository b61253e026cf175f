// The conversion frame: the selection's range, the size check, and the rewrite paragraph by
// paragraph from the bottom, so the rows above a paragraph keep their indexes while it re-folds.
// A paragraph whose length stays keeps its rows, so its undo records are the rows that changed.
#include "Conversions.h"

#include <cp932/KanaWidth.h>
#include <cp932/Search.h>
#include <editor/core/UndoGroup.h>
#include <editor/core/UpdateLock.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace kolm::tools {

namespace {

bool SizeLimited(TConversion c) {
    return c != TConversion::Upper && c != TConversion::Lower;
}

// The selection as text positions, from before to after, in the rows' own bytes.
struct TRange {
    TPoint From;
    TPoint To;
};

TRange SelectionRange(const TREDaruCore& ed) {
    const int lastRow = ed.RowCount() - 1;
    const TSelArea& sel = ed.SelArea();
    TRange r;
    if (sel.HasSel()) {
        const TPoint s = ed.ClampPos(sel.SelStart());
        const TPoint e = sel.SelEnd().Y > lastRow ? TPoint{INT_MAX, lastRow} : ed.ClampPos(sel.SelEnd());
        r.From = {std::max(0, ed.CaretPosToTextPos(s)), s.Y};
        r.To = {std::max(0, ed.CaretPosToTextPos(e)), e.Y};
    } else {
        const int first = std::clamp(sel.FirstRow(), 0, lastRow);
        const int last = std::clamp(sel.LastRow(), 0, lastRow);
        r.From = {0, first};
        r.To = {int(ed.Rows(last).size()), last};
    }
    r.From.X = std::min(r.From.X, int(ed.Rows(r.From.Y).size()));
    r.To.X = std::min(r.To.X, int(ed.Rows(r.To.Y).size()));
    return r;
}

// The length of the range in paragraph form: each paragraph end is CR LF there.
std::size_t ParagraphFormSize(const TREDaruCore& ed, const TRange& r) {
    std::size_t n = 0;
    for (int y = r.From.Y; y <= r.To.Y; ++y) {
        const std::string_view row = ed.Rows(y);
        const std::size_t a = y == r.From.Y ? std::size_t(r.From.X) : 0;
        const std::size_t b = y == r.To.Y ? std::size_t(r.To.X) : row.size();
        if (b <= a) continue;
        n += b - a;
        if (row[b - 1] == CR) ++n;
    }
    return n;
}

// Rows First..Last of one paragraph (or of the part of it inside the range).
struct TPiece {
    int First;
    int Last;
};

std::vector<TPiece> PiecesOf(const TREDaruCore& ed, const TRange& r) {
    std::vector<TPiece> pieces;
    int first = r.From.Y;
    for (int y = r.From.Y; y <= r.To.Y; ++y) {
        if (y == r.To.Y || ed.EndsWithCR(y)) {
            pieces.push_back({first, y});
            first = y + 1;
        }
    }
    return pieces;
}

// The caret position `offset` bytes after the start of row `row`, following folded rows.
TPoint PosAfter(const TREDaruCore& ed, int row, std::size_t offset) {
    while (row + 1 < ed.RowCount() && offset >= ed.Rows(row).size()) {
        offset -= ed.Rows(row).size();
        ++row;
    }
    return ed.TextPosToCaretPos({int(std::min(offset, ed.Rows(row).size())), row});
}

} // namespace

const std::string& TooLargeText() {
    static const std::string text =
        "処理の対象文字列の範囲が大きすぎます。\r\n選択範囲を半角 65,536 文字以内にしてください。";
    return text;
}

std::string ConvertText(TConversion conversion, std::string_view text) {
    switch (conversion) {
    case TConversion::HanKanaToZen:
        return cp932::HanKanaToZen(text);
    case TConversion::ZenToHan:
        return cp932::MapKanaWidth(text, cp932::TKanaWidthMap::HalfWidth);
    case TConversion::HanToZen:
        return cp932::MapKanaWidth(text, cp932::TKanaWidthMap::FullWidth);
    case TConversion::HiraToKata:
        return cp932::MapKanaWidth(text, cp932::TKanaWidthMap::Katakana);
    case TConversion::KataToHira:
        return cp932::MapKanaWidth(text, cp932::TKanaWidthMap::Hiragana);
    case TConversion::Upper:
        return cp932::ToUpperAnsi(std::string(text));
    case TConversion::Lower:
        return cp932::ToLowerAnsi(std::string(text));
    }
    return std::string(text);
}

void RunConversion(TREDaruCore& ed, para::IParaUi& ui, TConversion conversion) {
    const app::TBusyGuard busy(ui);
    TUpdateLock lock(ed);
    // Any failure to prepare the mapping comes before the first change.
    ConvertText(conversion, {});
    TSelArea& sel = ed.SelArea();
    if (!sel.HasSel() && !sel.HasRowSel()) ed.SelectAll();
    const TRange range = SelectionRange(ed);
    if (SizeLimited(conversion) && ParagraphFormSize(ed, range) > MaxConvertBytes) {
        lock.Unlock();
        ui.Message(TooLargeText());
        return;
    }

    const TUndoGroup group(ed);
    const std::vector<TPiece> pieces = PiecesOf(ed, range);
    std::string joined;
    int caretRow = range.To.Y;
    std::size_t caretOffset = std::size_t(range.To.X);
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
        joined.clear();
        for (int y = p->First; y <= p->Last; ++y)
            joined += ed.Rows(y);
        const std::size_t start = p->First == range.From.Y ? std::size_t(range.From.X) : 0;
        const std::size_t end = joined.size() - ed.Rows(p->Last).size() +
                                (p->Last == range.To.Y ? std::size_t(range.To.X) : ed.Rows(p->Last).size());
        std::string converted = ConvertText(conversion, std::string_view(joined).substr(start, end - start));
        const std::size_t after = start + converted.size();
        if (p == pieces.rbegin()) {
            caretRow = p->First;
            caretOffset = after;
        }
        if (converted == std::string_view(joined).substr(start, end - start)) continue;
        converted.insert(0, joined, 0, start);
        converted.append(joined, end, std::string::npos);
        const int rowsBefore = ed.RowCount();
        if (converted.size() == joined.size()) {
            // Every character kept its length: the rows keep their bounds, and only the rows that
            // changed are rewritten (and recorded).
            std::size_t at = 0;
            for (int y = p->First; y <= p->Last; ++y) {
                const std::size_t n = ed.Rows(y).size();
                if (ed.Rows(y).compare(0, n, converted, at, n) != 0) ed.SetRow(y, converted.substr(at, n));
                at += n;
            }
        } else {
            ed.SetRow(p->First, converted);
            for (int y = p->Last; y > p->First; --y)
                ed.DeleteRow(p->First + 1);
        }
        ed.FoldRow(p->First);
        if (p != pieces.rbegin()) caretRow += ed.RowCount() - rowsBefore;
    }

    const TPoint caret = PosAfter(ed, caretRow, caretOffset);
    sel.ClearRowSel();
    sel.AnchorPos = sel.ActivePos = caret;
    ed.SetCaretPos(caret);
    ed.UpdateSelState();
    ed.ScrollToCaret();
}

void TabToSpace(TREDaruCore& ed, para::IParaUi& ui) {
    const int lastRow = ed.RowCount() - 1;
    const TSelArea& sel = ed.SelArea();
    int first = 0;
    int last = lastRow;
    if (sel.HasSel()) {
        first = sel.SelStart().Y;
        last = sel.SelEnd().Y;
    } else if (sel.HasRowSel()) {
        first = sel.FirstRow();
        last = sel.LastRow();
    }
    first = std::clamp(first, 0, lastRow);
    last = std::clamp(last, first, lastRow);

    const app::TBusyGuard busy(ui);
    const TUpdateLock lock(ed);
    for (int y = first; y <= last; ++y) {
        if (ed.Rows(y).find('\t') == std::string::npos) continue;
        ed.SetRow(y, ed.ExpandTab(ed.Rows(y), true));
    }
}

} // namespace kolm::tools
