// Reading the selection: a range of text positions in paragraph form, folds joined and
// paragraph ends written as CR LF.
#include "REDaruCore.h"

namespace kolm {

namespace {

// Passes pieces on, holding back a run of blanks (bytes up to 0x20) at the end until a byte
// after it shows that it is not the end.
class TTrailHold {
public:
    explicit TTrailHold(const TTextWriter& write) : FWrite(write) {}
    void operator()(std::string_view piece) {
        std::size_t end = piece.size();
        while (end > 0 && static_cast<unsigned char>(piece[end - 1]) <= 0x20)
            --end;
        if (end > 0) {
            if (!FHeld.empty()) FWrite(FHeld);
            FHeld.clear();
            FWrite(piece.substr(0, end));
        }
        FHeld.append(piece.substr(end));
    }
    // The held blanks go out, or are dropped.
    void Finish(bool keep) {
        if (keep && !FHeld.empty()) FWrite(FHeld);
        FHeld.clear();
    }

private:
    const TTextWriter& FWrite;
    std::string FHeld;
};

} // namespace

std::string TREDaruCore::SelText() const {
    std::string out;
    WriteSelText([&out](std::string_view piece) { out += piece; });
    return out;
}

void TREDaruCore::WriteSelText(const TTextWriter& write) const {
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
        return;
    }
    WriteRangeText(from, to, write);
}

void TREDaruCore::WriteRangeText(TPoint from, TPoint to, const TTextWriter& write) const {
    const int lastRow = RowCount() - 1;
    auto clamp = [&](TPoint p) {
        p.Y = std::clamp(p.Y, 0, lastRow);
        p.X = std::clamp(p.X, 0, int(Rows(p.Y).size()));
        return p;
    };
    from = clamp(from);
    to = clamp(to);
    if (to == TPoint{0, 0}) return;
    if (to.X == 0) {
        --to.Y;
        to.X = int(Rows(to.Y).size());
    }
    if (!(from < to)) return;
    const bool endsParagraph = to.X > 0 && Rows(to.Y)[std::size_t(to.X - 1)] == CR;

    auto body = [this](int r) {
        std::string_view b = FRows[std::size_t(r)];
        if (kolm::EndsWithCR(b)) b.remove_suffix(1);
        return b;
    };
    // Only a range that ends on a paragraph end keeps its line break; any other loses its
    // trailing blanks with it.
    TTrailHold out(write);
    if (from.Y == to.Y) {
        const std::string_view b = body(from.Y);
        const std::size_t x = std::min(std::size_t(from.X), b.size());
        out(b.substr(x, std::min(std::size_t(to.X), b.size()) - x));
    } else {
        const std::string_view first = body(from.Y);
        out(first.substr(std::min(std::size_t(from.X), first.size())));
        for (int r = from.Y + 1; r <= to.Y; ++r) {
            if (EndsWithCR(r - 1)) out("\r\n");
            const std::string_view b = body(r);
            out(r == to.Y ? b.substr(0, std::min(std::size_t(to.X), b.size())) : b);
        }
    }
    out("\r\n");
    out.Finish(endsParagraph || to.X == 0);
}

} // namespace kolm
