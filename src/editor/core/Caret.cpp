// Caret movement over display positions: character steps, the End key, word steps, and keeping
// the caret in view with the selection following it.
#include "REDaruCore.h"

#include <cp932/ByteClass.h>

namespace kolm {

namespace {

// Display column of the row text's first byte.
int IndentOf(const TREDaruCore& ed, int row) {
    return std::max(0, ed.TextPosToCaretPos({0, row}).X);
}

// Column the End key goes to: after the row's last byte, or on the CR of a paragraph end.
int EndColumn(const TREDaruCore& ed, int row, const std::string& d) {
    return int(d.size()) - (ed.EndsWithCR(row) ? 1 : 0);
}

// One step left from column x (> 0) of display text d: over a whole tab span or a whole
// double-byte character.
int StepLeft(const std::string& d, int x) {
    const std::size_t i = std::size_t(x - 1);
    if (cp932::IsTrailByte(d, i)) return x - 2;
    if (d[i] == TAB || d[i] == TabFill) {
        if (d[i] == TAB) --x;
        while (x > 0 && d[std::size_t(x - 1)] == TabFill)
            --x;
        return x;
    }
    return x - 1;
}

// Marks rows a..b (either order) for repainting; a long run only moves the watermark.
void MarkRows(TREDaruCore& ed, int a, int b) {
    if (a > b) std::swap(a, b);
    if (b - a > 1000) {
        ed.MarkDirtyFrom(a);
        return;
    }
    for (int r = a; r <= b; ++r)
        ed.MarkDirty(r);
}

class OptionOff {
public:
    OptionOff(TREDaruCore& ed, TREDaruOptions o) : FEd(ed), FSaved(ed.Options()) {
        ed.SetOptions(FSaved & ~o);
    }
    ~OptionOff() { FEd.SetOptions(FSaved); }
    OptionOff(const OptionOff&) = delete;
    OptionOff& operator=(const OptionOff&) = delete;

private:
    TREDaruCore& FEd;
    TREDaruOptions FSaved;
};

// What the caret stands on, for word movement.
enum class TCaretOn { Word, Separator, Wide, ParaEnd, Outside };

TCaretOn CaretOn(const TREDaruCore& ed, TPoint c) {
    if (c.Y < 0 || c.Y >= ed.RowCount()) return TCaretOn::Outside;
    const std::string d = ed.DisplayText(c.Y);
    if (c.X < 0 || std::size_t(c.X) >= d.size()) return TCaretOn::Outside;
    if (c.X < IndentOf(ed, c.Y)) return TCaretOn::Separator;
    const std::size_t i = std::size_t(c.X);
    if (cp932::ByteTypeAt(d, i) != cp932::ByteType::Single) return TCaretOn::Wide;
    const unsigned char b = static_cast<unsigned char>(d[i]);
    if (b == CR && i + 1 == d.size()) return TCaretOn::ParaEnd;
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return TCaretOn::Word;
    return TCaretOn::Separator;
}

} // namespace

void TREDaruCore::CaretLeft() {
    TPoint& c = FCaret;
    if (c.Y >= RowCount()) {
        if (c.X > 0) --c.X;
        return;
    }
    if (c.Y < 0) c = {0, 0};
    std::string d;
    DisplayText(c.Y, d);
    const int indent = IndentOf(*this, c.Y);
    const int len = int(d.size());
    if (c.X > indent) {
        if (c.X > len) {
            if (HasOption(aoFreeCaret)) {
                --c.X;
                return;
            }
            if (len <= indent) {
                c.X = std::max(0, len - 1);
                return;
            }
            // Past the end counts as at the end: the step then respects tabs and wide characters.
            c.X = len;
        }
        c.X = StepLeft(d, c.X);
    } else if (c.Y > 0) {
        --c.Y;
        DisplayText(c.Y, d);
        c.X = EndColumn(*this, c.Y, d);
    } else {
        c.X = indent;
    }
}

void TREDaruCore::CaretRight() {
    TPoint& c = FCaret;
    if (c.Y >= RowCount()) {
        ++c.X;
        return;
    }
    if (c.Y < 0) c = {0, 0};
    std::string d;
    DisplayText(c.Y, d);
    const int indent = IndentOf(*this, c.Y);
    const int len = int(d.size());
    const bool free = HasOption(aoFreeCaret);
    if (c.X < indent) {
        c.X = indent;
    } else if (c.X < len) {
        const std::size_t i = std::size_t(c.X);
        if (cp932::ByteTypeAt(d, i) == cp932::ByteType::Lead) {
            c.X += 2;
        } else if (d[i] == TAB || d[i] == TabFill) {
            while (c.X < len && d[std::size_t(c.X)] == TabFill)
                ++c.X;
            ++c.X;
        } else {
            ++c.X;
        }
    } else if (free) {
        ++c.X;
    }
    if (!free && c.X >= len) {
        if (c.Y + 1 < RowCount())
            c = {IndentOf(*this, c.Y + 1), c.Y + 1};
        else
            c.X = len;
    }
}

void TREDaruCore::CaretEnd() {
    if (FCaret.Y < 0 || FCaret.Y >= RowCount()) return;
    std::string d;
    DisplayText(FCaret.Y, d);
    FCaret.X = EndColumn(*this, FCaret.Y, d);
}

void TREDaruCore::SetCaretPos(TPoint p) {
    FCaret = p;
    bool dropped = false;
    if (FSel.HasRowSel()) {
        MarkRows(*this, FSel.FirstRow(), FSel.LastRow());
        FSel.ClearRowSel();
        RecalcRowSelLimits();
        dropped = true;
    }
    if (FSel.HasSel()) {
        const TPoint at = ClampPos(p);
        const bool onAnEnd =
            p == FSel.AnchorPos || p == FSel.ActivePos || at == FSel.AnchorPos || at == FSel.ActivePos;
        if (!onAnEnd) {
            MarkRows(*this, FSel.SelStart().Y, FSel.SelEnd().Y);
            FSel.AnchorPos = FSel.ActivePos = at;
            dropped = true;
        }
    }
    if (!dropped) return;
    UpdateSelState();
    RepaintDirtyRows();
}

void TREDaruCore::SnapCaretOffTrail() {
    if (FCaret.Y < 0 || FCaret.Y >= RowCount()) return;
    std::string d;
    DisplayText(FCaret.Y, d);
    if (FCaret.X > 0 && FCaret.X < int(d.size()) && cp932::IsTrailByte(d, std::size_t(FCaret.X))) {
        FCaret.X += FTrailSnapLeft ? -1 : 1;
        FTrailSnapLeft = !FTrailSnapLeft;
    }
}

TPoint TREDaruCore::ClampPos(TPoint p) const {
    p.Y = std::clamp(p.Y, 0, RowCount() - 1);
    const int len = IndentOf(*this, p.Y) + int(ExpandTab(Rows(p.Y), true).size());
    p.X = std::clamp(p.X, 0, len);
    return p;
}

TPoint TREDaruCore::CaretAtOffset(int row, std::size_t offset) const {
    row = std::clamp(row, 0, RowCount() - 1);
    // A position at a row's end is the start of the next row, as CaretRight leaves it.
    while (row + 1 < RowCount() && offset >= FRows[std::size_t(row)].size()) {
        offset -= FRows[std::size_t(row)].size();
        ++row;
    }
    offset = std::min(offset, FRows[std::size_t(row)].size());
    return TextPosToCaretPos({int(offset), row});
}

void TREDaruCore::WordLeft() {
    OptionOff noFree(*this, aoFreeCaret);
    // The document starts at row 0's indent: the caret can never reach (0, 0) past an indent.
    auto atStart = [this] { return FCaret.Y <= 0 && FCaret.X <= IndentOf(*this, 0); };
    auto stepLeft = [this] {
        const TPoint before = FCaret;
        CaretLeft();
        return FCaret != before;
    };
    CaretLeft();
    TCaretOn on = CaretOn(*this, FCaret);
    if (on == TCaretOn::Wide) return;
    while (!atStart() && (on == TCaretOn::Separator || on == TCaretOn::Outside) && stepLeft())
        on = CaretOn(*this, FCaret);
    if (on == TCaretOn::ParaEnd) {
        CaretLeft();
    } else {
        while (!atStart() && on == TCaretOn::Word && stepLeft())
            on = CaretOn(*this, FCaret);
    }
    if (!atStart()) CaretRight();
}

void TREDaruCore::WordRight() {
    OptionOff noFree(*this, aoFreeCaret);
    auto stepRight = [this] {
        const TPoint before = FCaret;
        CaretRight();
        return FCaret != before;
    };
    TCaretOn on = CaretOn(*this, FCaret);
    if (on == TCaretOn::Wide) {
        CaretRight();
        return;
    }
    while (on == TCaretOn::Word && stepRight())
        on = CaretOn(*this, FCaret);
    if (on == TCaretOn::ParaEnd) {
        CaretRight();
        on = CaretOn(*this, FCaret);
    }
    while (on == TCaretOn::Separator && stepRight())
        on = CaretOn(*this, FCaret);
}

void TREDaruCore::ScrollToCaret() {
    const int oldTop = FTopRow;
    const int oldLeft = FLeftCol;
    const TPoint c = FCaret;
    const int rows = FVisibleRowCount;
    const int cols = FVisibleColCount;

    // Vertical: one-row steps follow the line-scroll limits, longer moves jump. A window of one
    // or two rows keeps the caret on screen rather than off the last visible row.
    if (c.Y < FTopRow - 1) {
        FTopRow = std::max(c.Y, 0);
    } else if (c.Y == FTopRow - 1) {
        if (FTopRow > 0) --FTopRow;
    } else if (c.Y == FTopRow + rows - 1 && rows >= 2) {
        if (FTopRow <= RowCount() - rows) ++FTopRow;
    } else if (c.Y >= FTopRow + rows) {
        FTopRow = std::max(0, c.Y - std::max(rows - 2, 0));
    }

    // Horizontal, likewise; but a row whose fold width fits the window is shown whole from its
    // first column, with the caret after its last character or after one hanging past the width.
    const bool rowFits = [&] {
        if (!HasOption(aoAutoFormat) || c.Y < 0 || c.Y >= RowCount()) return false;
        const int wrapPos = FAttrs.At(std::size_t(c.Y)).WrapPos;
        return wrapPos < cols && c.X <= std::max(wrapPos, int(DisplayText(c.Y).size()));
    }();
    if (rowFits) {
        FLeftCol = 0;
    } else if (c.X < FLeftCol - 1) {
        FLeftCol = std::max(c.X, 0);
    } else if (c.X == FLeftCol - 1) {
        if (FLeftCol > 0) --FLeftCol;
    } else if (c.X == FLeftCol + cols - 2 && cols >= 3) {
        FMaxRowLength = std::max(FMaxRowLength, FFold.DefWrapPos + 2);
        if (FLeftCol <= FMaxRowLength - cols) ++FLeftCol;
    } else if (c.X >= FLeftCol + cols - 1) {
        FLeftCol = std::max(0, c.X - cols + 1);
    }

    if (FTopRow != oldTop || FLeftCol != oldLeft) {
        UpdateScrollBars();
        RepaintAll();
    }
    UpdateCaret();

    // The selection follows the caret while Shift extends it; otherwise it collapses there.
    const TPoint oldActive = FSel.ActivePos;
    if (FKeySelecting) {
        FSel.ActivePos = ClampPos(FCaret);
    } else if (FSel.HasSel()) {
        MarkRows(*this, FSel.SelStart().Y, FSel.SelEnd().Y);
        FSel.AnchorPos = FSel.ActivePos = ClampPos(FCaret);
        RepaintDirtyRows();
    }
    if (FSel.ActivePos.Y != oldActive.Y)
        MarkRows(*this, oldActive.Y, FCaret.Y);
    else
        MarkDirty(FCaret.Y);
    RepaintDirtyRows();
}

} // namespace kolm
