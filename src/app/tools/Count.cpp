// Character, word and occurrence counts over the editor's rows.
#include "Count.h"

#include <app/text/Search.h>
#include <cp932/ByteClass.h>

#include <algorithm>

namespace kolm::app {

// Streams the counted text through small counters instead of building a copy. ForEachCountedPiece
// settles the range and hands out slices of the rows in order; the character and word counters
// keep their state between slices, so a fold in the middle of a character or word does not disturb
// the result. The occurrence count goes another way: it runs the editor's search and moves the
// selection as it goes. The text functions then build the messages from the finished numbers.
const char* const CharCountCaption = "文字数のカウント";
const char* const WordCountCaption = "英単語数のカウント";
const char* const OccurrenceCountCaption = "文字列を指定して出現回数をカウント";

std::string FormatThousands(std::int64_t n) {
    const bool negative = n < 0;
    // Through the unsigned value, so the most negative number has its digits too.
    std::uint64_t u = negative ? 0 - std::uint64_t(n) : std::uint64_t(n);
    std::string out;
    int digits = 0;
    // Digits come out lowest first and are reversed at the end: 1234567 is built as "765,432,1".
    // The test comes after the first digit, so 0 gives "0".
    do {
        if (digits > 0 && digits % 3 == 0) out.push_back(',');
        out.push_back(char('0' + u % 10));
        u /= 10;
        ++digits;
    } while (u != 0);
    if (negative) out.push_back('-');
    std::reverse(out.begin(), out.end());
    return out;
}

void ForEachCountedPiece(const TREDaruCore& ed, const std::function<void(std::string_view)>& piece) {
    const int lastRow = ed.RowCount() - 1;
    const TSelArea& sel = ed.SelArea();
    TPoint from{0, 0};
    TPoint to{int(ed.Rows(lastRow).size()), lastRow};
    if (sel.HasSel()) {
        // A position below the last row means the end of the text; other positions are clamped
        // before they are turned into byte positions.
        auto textPos = [&](TPoint p) { return p.Y > lastRow ? to : TextPosOf(ed, ed.ClampPos(p)); };
        from = textPos(sel.SelStart());
        to = textPos(sel.SelEnd());
    } else if (sel.HasRowSel()) {
        const int first = std::clamp(sel.FirstRow(), 0, lastRow);
        const int last = std::clamp(sel.LastRow(), 0, lastRow);
        from = {0, first};
        to = {int(ed.Rows(last).size()), last};
    }
    for (int r = from.Y; r <= to.Y; ++r) {
        const std::string_view row = ed.Rows(r);
        // `from` is inclusive and `to` exclusive, and both limit only their own row; rows between
        // are taken whole.
        const std::size_t b = r == from.Y ? std::min(row.size(), std::size_t(std::max(from.X, 0))) : 0;
        const std::size_t e = r == to.Y ? std::min(row.size(), std::size_t(std::max(to.X, 0))) : row.size();
        // Also keeps row.back() below away from an empty row.
        if (b >= e) continue;
        piece(row.substr(b, e - b));
        // Rows store a paragraph end as CR alone, so the LF is supplied here, and only when the
        // slice reaches that CR.
        if (e == row.size() && row.back() == CR) piece("\n");
    }
}

void TCharCounter::Add(std::string_view piece) {
    FBytes += std::int64_t(piece.size());
    for (const char ch : piece) {
        const auto c = static_cast<unsigned char>(ch);
        if (FAfterLead) {
            FAfterLead = false;
            // A byte outside the trail range falls through and is counted as a character of its
            // own.
            if (cp932::IsTrailRange(c)) continue; // the second byte of the character
        }
        ++FChars;
        if (c == CR || c == LF || c == '\t')
            ++FControls;
        else if (cp932::IsLeadByte(c))
            FAfterLead = true;
    }
}

TCharCount TCharCounter::Result() const {
    TCharCount r;
    // A double-byte character adds 2 bytes but 1 character, so the difference is the number of
    // them. With "A", one double-byte character, CR and LF: 5 bytes, 4 characters, 2 controls,
    // which gives 1 full-width, 8 - 5 - 2 = 1 half-width, 2 in total and 3 as equivalent.
    r.FullWidth = FBytes - FChars;
    r.HalfWidth = 2 * FChars - FBytes - FControls;
    r.Total = FChars - FControls;
    r.Equivalent = FBytes - FControls;
    return r;
}

void TWordCounter::Add(std::string_view piece) {
    for (const char ch : piece) {
        // Unsigned, or bytes from 0x80 up could compare as less than the space.
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == CR || c == '\t') {
            if (FSeenText && !FInSpaces) {
                // A run waits in FPending until a byte above the space follows. In "a  b " the
                // first run is confirmed by "b", the last one never is: FSpaces is 1 and the
                // result 2 words.
                ++FPending;
                FInSpaces = true;
            }
        } else {
            FInSpaces = false;
            if (c > ' ') {
                FSeenText = true;
                FSpaces += FPending;
                FPending = 0;
            }
        }
    }
}

TCharCount CountChars(const TREDaruCore& ed) {
    TCharCounter c;
    ForEachCountedPiece(ed, [&](std::string_view p) { c.Add(p); });
    return c.Result();
}

std::int64_t CountWords(const TREDaruCore& ed) {
    TWordCounter c;
    ForEachCountedPiece(ed, [&](std::string_view p) { c.Add(p); });
    return c.Result();
}

std::string CharCountText(const TCharCount& c) {
    std::string out = "半角文字： ";
    out.append(FormatThousands(c.HalfWidth))
        .append(" 文字\r\n全角文字： ")
        .append(FormatThousands(c.FullWidth));
    out.append(" 文字\r\n単純合計： ").append(FormatThousands(c.Total)).append(" 文字\r\n半角換算： ");
    out.append(FormatThousands(c.Equivalent)).append(" 文字相当");
    return out;
}

std::string WordCountText(std::int64_t words) {
    return FormatThousands(words).append(
        " Words\r\n\r\n【注意】\r\n全角文字（日本語）が混ざっていると正しくカウントされません。");
}

std::int64_t CountOccurrences(TREDaruCore& ed, std::string_view pattern, bool ignoreCase) {
    const TSelArea& sel = ed.SelArea();
    // Taken once before the loop, because SelectMatch changes the selection the range comes from.
    const TSearchRange range =
        GetSearchRange(ed, sel.HasSel() || sel.HasRowSel() ? srSelection : srWholeDocument);
    std::int64_t count = 0;
    TPoint cur = range.From;
    while (const auto m = FindText(ed, pattern, cur, range.To, ignoreCase)) {
        SelectMatch(ed, *m);
        // Going on from the end of the match finds "aa" twice in "aaaa", not three times.
        cur = m->End;
        ++count;
    }
    return count;
}

std::string OccurrenceCountText(std::string_view target, std::int64_t count) {
    std::string out = "\"";
    out.append(target).append("\" の出現回数は ").append(FormatThousands(count)).append(" 回です。");
    return out;
}

} // namespace kolm::app
