// Reading the selection: a range of text positions in paragraph form, folds joined and
// paragraph ends written as CR LF.
#include "REDaruCore.h"

namespace kolm {

std::string TREDaruCore::SelText() const {
    TPoint from;
    TPoint to;
    const int lastRow = RowCount() - 1;
    if (FSel.HasSel()) {
        TPoint s = ClampPos(FSel.SelStart());
        TPoint e = FSel.SelEnd().Y > lastRow ? TPoint{INT_MAX, lastRow} : ClampPos(FSel.SelEnd());
        from = {std::max(0, CaretPosToTextPos(s)), s.Y};
        to = {std::max(0, CaretPosToTextPos(e)), e.Y};
    } else if (FSel.HasRowSel()) {
        const int first = std::clamp(FSel.FirstRow(), 0, lastRow);
        const int last = std::clamp(FSel.LastRow(), 0, lastRow);
        from = {0, first};
        to = {int(Rows(last).size()), last};
    } else {
        return {};
    }
    return RangeText(from, to);
}

std::string TREDaruCore::RangeText(TPoint from, TPoint to) const {
    const int lastRow = RowCount() - 1;
    auto clamp = [&](TPoint p) {
        p.Y = std::clamp(p.Y, 0, lastRow);
        p.X = std::clamp(p.X, 0, int(Rows(p.Y).size()));
        return p;
    };
    from = clamp(from);
    to = clamp(to);
    if (to == TPoint{0, 0}) return {};
    if (to.X == 0) {
        --to.Y;
        to.X = int(Rows(to.Y).size());
    }
    if (!(from < to)) return {};
    const bool endsParagraph = to.X > 0 && Rows(to.Y)[std::size_t(to.X - 1)] == CR;

    auto body = [this](int r) {
        std::string_view b = FRows[std::size_t(r)];
        if (!b.empty() && b.back() == CR) b.remove_suffix(1);
        return b;
    };
    std::string out;
    if (from.Y == to.Y) {
        const std::string_view b = body(from.Y);
        const std::size_t x = std::min(std::size_t(from.X), b.size());
        out.append(b.substr(x, std::min(std::size_t(to.X), b.size()) - x));
    } else {
        std::size_t total = 0;
        for (int r = from.Y; r <= to.Y; ++r)
            total += FRows[std::size_t(r)].size() + 1;
        out.reserve(total);
        const std::string_view first = body(from.Y);
        out.append(first.substr(std::min(std::size_t(from.X), first.size())));
        for (int r = from.Y + 1; r <= to.Y; ++r) {
            if (EndsWithCR(r - 1)) out += "\r\n";
            const std::string_view b = body(r);
            out.append(r == to.Y ? b.substr(0, std::min(std::size_t(to.X), b.size())) : b);
        }
    }
    out += "\r\n";
    // Only a range that ends on a paragraph end keeps its line break; any other loses its
    // trailing blanks with it.
    if (!endsParagraph && to.X > 0) {
        while (!out.empty() && static_cast<unsigned char>(out.back()) <= 0x20)
            out.pop_back();
    }
    return out;
}

} // namespace kolm
