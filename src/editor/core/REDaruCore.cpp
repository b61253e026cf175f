// The core's construction, its properties and coordinates, and the whole-text view of the rows.
#include "REDaruCore.h"

#include "FoldInternal.h"
#include "TabExpand.h"
#include "UndoGroup.h"

#include <algorithm>
#include <cstdint>

namespace kolm {

namespace {

// Every record whose colour field holds old gets c and is marked for repainting.
void ReplaceColor(TAttrList& attrs, int rows, TColor TRowAttr::*field, TColor old, TColor c) {
    for (int r = 0; r < rows; ++r) {
        TRowAttr& a = attrs[std::size_t(r)];
        // A row given this same colour on its own can't be told from one that follows the default,
        // so it changes too.
        if (a.*field == old) {
            a.*field = c;
            a.Dirty = 1;
        }
    }
}

} // namespace

// The document starts with one empty row, and the undo list is cleared after adding it so that
// this row can't be undone away.
TREDaruCore::TREDaruCore() : TRowStore(static_cast<TViewState&>(*this)) {
    SetKeywords({});
    FUndo.Clear();
    AddRow(std::string(), MakeRowAttr(false, 0, FFold.DefWrapPos));
    ClearUndo();
}

void TREDaruCore::Loaded() {
    ClearUndo();
    FireUndoChange(FUndo.CanUndo(), false);
    // Other methods count on at least one row, so an empty load gets one; the second ClearUndo
    // drops whatever adding it recorded.
    if (FRows.empty()) AddRow(std::string(), MakeRowAttr(false, 0, FFold.DefWrapPos));
    ClearUndo();
    FCaret = {0, 0};
    UpdateCaret();
}

// Indent and wrapPos are narrowed to 16 bits without a check, so callers must pass values that
// fit.
TRowAttr TREDaruCore::MakeRowAttr(bool dirty, int indent, int wrapPos) const {
    TRowAttr a;
    a.Color = FFontColor;
    a.BkColor = FColor;
    a.Indent = std::int16_t(indent);
    a.WrapPos = std::int16_t(wrapPos);
    a.Style = 0;
    a.Dirty = dirty ? 1 : 0;
    return a;
}

void TREDaruCore::AppendRow(const std::string& s) {
    const TUndoGroup group(*this);
    if (FRows.empty()) {
        AddRow(s, MakeRowAttr(true, 0, FFold.DefWrapPos));
    } else {
        // A copy, not a reference, because AddRow grows the list this record lives in. The new row
        // thus continues the last row's indent, wrap column and colours.
        TRowAttr a = FAttrs[FRows.size() - 1];
        AddRow(s, std::move(a));
        FAttrs[FRows.size() - 1].Dirty = 1;
    }
    UpdateScrollBars();
}

// ---- Properties ----

void TREDaruCore::SetDefWrapPos(int v) {
    // Only rows still at the old default follow: going from 60 to 72 moves rows at 60 and leaves a
    // row at 40 alone. Nothing is folded again here.
    const int old = FFold.DefWrapPos;
    FFold.DefWrapPos = v;
    for (int r = 0; r < RowCount(); ++r) {
        TRowAttr& a = FAttrs[std::size_t(r)];
        if (a.WrapPos == old) a.WrapPos = std::int16_t(v);
    }
}

void TREDaruCore::SetColor(TColor c) {
    // Must run before FColor is overwritten, as the old value picks the rows to change.
    ReplaceColor(FAttrs, RowCount(), &TRowAttr::BkColor, FColor, c);
    FColor = c;
    RepaintAll();
}

void TREDaruCore::SetFontColor(TColor c) {
    ReplaceColor(FAttrs, RowCount(), &TRowAttr::Color, FFontColor, c);
    FFontColor = c;
}

void TREDaruCore::SetKeywords(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    FKeywords = std::move(list);
    // Word characters are the ASCII letters plus every byte found in a keyword, so "x_1" adds the
    // underscore and the digit 1. The table is emptied first to forget the previous list.
    FFold.WordChars.fill(false);
    for (int c = 'A'; c <= 'Z'; ++c)
        FFold.WordChars[std::size_t(c)] = FFold.WordChars[std::size_t(c + 32)] = true;
    for (const auto& k : FKeywords)
        for (unsigned char b : k)
            FFold.WordChars[b] = true;
}

void TREDaruCore::EndUpdate() {
    // The lock is a flag and not a count, so one call ends it however many times it was set.
    FUpdateLock = false;
    FView->UpdateScrollBars();
    FView->RepaintAll();
}

// ---- Coordinates ----

std::string TREDaruCore::ExpandTab(std::string_view s, bool toSpace) const {
    return Expanded(s, FFold.TabSize, toSpace ? TTabForm::Spaces : TTabForm::Display);
}

void TREDaruCore::DisplayText(int row, std::string& out) const {
    CheckIndex(row);
    bool hasTabs = false;
    fold::BuildDisplay(out, FAttrs.At(std::size_t(row)).Indent, FRows[std::size_t(row)], FFold.TabSize,
                       SIZE_MAX, hasTabs);
}

std::string TREDaruCore::DisplayText(int row) const {
    std::string d;
    DisplayText(row, d);
    return d;
}

// Turns a display column into a byte offset by leaving out the indent and the fill cells of tabs.
// With indent 2 and a, a tab, two fills and b, column 4 is a fill, moves on to 6 and gives 6 - 2 -
// 2 = 2, the offset of b. Columns inside the indent give negative results.
int TREDaruCore::ColumnToOffset(std::string_view d, int c, int indent) {
    if (d.empty()) return 0;
    std::size_t len;
    if (c < 0) c = 0;
    if (std::size_t(c) >= d.size()) {
        len = d.size();
    } else {
        while (std::size_t(c) < d.size() && d[std::size_t(c)] == TabFill)
            ++c;
        len = std::size_t(c);
    }
    const auto fill = std::count(d.begin(), d.begin() + std::ptrdiff_t(len), TabFill);
    return int(len) - int(fill) - indent;
}

TPoint TREDaruCore::TextPosToCaretPos(TPoint p) const {
    const std::string_view r = Rows(p.Y);
    // Offsets outside the row are cut to its ends. The cell is then the indent plus the width of
    // the text before the offset, tabs expanded.
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(p.X, 0)), r.size());
    const int indent = FAttrs.At(std::size_t(p.Y)).Indent;
    return {indent + int(ExpandTab(r.substr(0, n), true).size()), p.Y};
}

int TREDaruCore::CaretPosToTextPos(TPoint p) const {
    std::string d;
    DisplayText(p.Y, d);
    return ColumnToOffset(d, p.X, FAttrs.At(std::size_t(p.Y)).Indent);
}

std::string TREDaruCore::Text() const {
    std::string out;
    // Room for one LF per row, the most the loop can add, so the string never has to grow.
    out.reserve(FRows.bytes() + FRows.size());
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        const std::string_view r = FRows[i];
        out += r;
        // Only a row that ends a paragraph has a CR; folded rows join without a break, so "ab" and
        // "c" with CR give "abc" and one CR LF.
        if (kolm::EndsWithCR(r)) out.push_back(LF);
    }
    return out;
}

void TREDaruCore::SetText(const std::string& value) {
    LoadFromBytes(value, 0);
}

} // namespace kolm
