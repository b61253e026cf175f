// Find and replace. A row is searched together with the head of the next row when it is folded,
// so an occurrence can run over a fold; a paragraph end (the CR) is never crossed.
#include "app/text/Search.h"

#include "app/text/WholeWord.h"

#include <cp932/ByteClass.h>
#include <cp932/Convert.h>
#include <cp932/Search.h>
#include <editor/core/UndoGroup.h>
#include <editor/core/UpdateLock.h>

#include <algorithm>
#include <initializer_list>

namespace kolm::app {

namespace {

constexpr std::size_t npos = std::string::npos;

std::size_t FindIn(std::string_view hay, std::string_view pattern, std::size_t from, bool ignoreCase) {
    return ignoreCase ? cp932::FindIgnoreCase(hay, pattern, from) : cp932::Find(hay, pattern, from);
}

// Up to two characters that end where the match starts: `head` (pieces of row y before the match,
// each starting at a character boundary), then the rows above while they are folded.
std::string LeftContext(const TREDaruCore& ed, std::initializer_list<std::string_view> head, int y) {
    std::string left;
    int need = 2;
    auto take = [&](std::string_view piece) {
        std::size_t x = piece.size();
        while (need > 0 && x > 0) {
            x -= cp932::CharBefore(piece, x).size();
            --need;
        }
        left.insert(0, piece.substr(x));
    };
    for (auto it = std::rbegin(head); it != std::rend(head) && need > 0; ++it)
        take(*it);
    for (int r = y - 1; need > 0 && r >= 0 && !ed.EndsWithCR(r); --r)
        take(ed.Rows(r));
    return left;
}

// The `length` bytes from `start` and up to two characters after them, read over folds.
std::string RightContext(const TREDaruCore& ed, TPoint start, std::size_t length) {
    std::string out;
    int row = start.Y;
    std::size_t x = std::size_t(std::max(start.X, 0));
    auto next = [&](unsigned char& b) {
        while (x >= ed.Rows(row).size()) {
            if (row + 1 >= ed.RowCount() || ed.EndsWithCR(row)) return false;
            ++row;
            x = 0;
        }
        b = static_cast<unsigned char>(ed.Rows(row)[x++]);
        return true;
    };
    unsigned char b = 0;
    while (out.size() < length && next(b))
        out.push_back(char(b));
    for (int chars = 0; chars < 2 && next(b); ++chars) {
        out.push_back(char(b));
        if (cp932::IsLeadByte(b) && next(b)) out.push_back(char(b));
    }
    return out;
}

// The length the editor's selected text has for these selected bytes: a paragraph end reads as
// CR LF, and trailing blanks go unless the selection ends with a paragraph end.
int SelTextLength(std::string_view bytes) {
    int n = 0;
    for (char c : bytes)
        n += c == CR ? 2 : 1;
    if (!bytes.empty() && bytes.back() != CR) {
        for (std::size_t k = bytes.size(); k > 0 && static_cast<unsigned char>(bytes[k - 1]) <= 0x20; --k)
            n -= bytes[k - 1] == CR ? 2 : 1;
    }
    return n;
}

bool WholeWordAt(const TREDaruCore& ed, std::initializer_list<std::string_view> head, TPoint start,
                 std::size_t length) {
    const std::string left = LeftContext(ed, head, start.Y);
    const std::string right = RightContext(ed, start, length);
    const std::string window = left + right;
    return IsWholeWord(window, int(left.size()) + 1,
                       SelTextLength(std::string_view(right).substr(0, std::min(length, right.size()))));
}

// Text inserted by the editor loses control bytes other than tab and CR; so does a replacement.
std::string InsertableText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 || c == TAB || c == CR) out.push_back(c);
    }
    return out;
}

// The bytes between two text positions, paragraph ends as CR.
std::string BytesBetween(const TREDaruCore& ed, TPoint from, TPoint to) {
    std::string out;
    for (int r = from.Y; r <= to.Y && r < ed.RowCount(); ++r) {
        const std::string_view row = ed.Rows(r);
        const std::size_t a = r == from.Y ? std::min(row.size(), std::size_t(std::max(from.X, 0))) : 0;
        const std::size_t b = r == to.Y ? std::min(row.size(), std::size_t(std::max(to.X, 0))) : row.size();
        if (b > a) out.append(row, a, b - a);
    }
    return out;
}

// The position `offset` bytes after the start of row `row`, as the caret stands after typing:
// at a row's end it is the start of the next row.
TPoint PositionAfter(const TREDaruCore& ed, int row, std::size_t offset) {
    while (row + 1 < ed.RowCount() && offset >= ed.Rows(row).size()) {
        offset -= ed.Rows(row).size();
        ++row;
    }
    return {int(std::min(offset, ed.Rows(row).size())), row};
}

// The number of bytes from a position to the end of the document, and back.
std::size_t BytesAfter(const TREDaruCore& ed, TPoint p) {
    if (p.Y >= ed.RowCount()) return 0;
    std::size_t n = 0;
    for (int r = ed.RowCount() - 1; r > p.Y; --r)
        n += ed.Rows(r).size();
    const std::size_t len = ed.Rows(p.Y).size();
    return n + len - std::min(len, std::size_t(std::max(p.X, 0)));
}

TPoint PositionBefore(const TREDaruCore& ed, std::size_t tail) {
    int r = ed.RowCount() - 1;
    while (r > 0 && tail > ed.Rows(r).size()) {
        tail -= ed.Rows(r).size();
        --r;
    }
    const std::size_t len = ed.Rows(r).size();
    return {int(len - std::min(len, tail)), r};
}

int ParagraphEndFrom(const TREDaruCore& ed, int row) {
    while (row + 1 < ed.RowCount() && !ed.EndsWithCR(row))
        ++row;
    return row;
}

} // namespace

// ---- Ranges and the core search ----

TPoint TextPosOf(const TREDaruCore& ed, TPoint p) {
    const int last = ed.RowCount() - 1;
    if (p.Y < 0) return {0, 0};
    if (p.Y > last) return {int(ed.Rows(last).size()), last};
    return {std::max(0, ed.CaretPosToTextPos(p)), p.Y};
}

TSearchRange GetSearchRange(const TREDaruCore& ed, int kind) {
    const int last = ed.RowCount() - 1;
    const TPoint docEnd{int(ed.Rows(last).size()) - 1, last};
    const TSelArea& sel = ed.SelArea();
    switch (kind) {
    case srWholeDocument:
        return {{0, 0}, docEnd};
    case srFromCaret:
        return {TextPosOf(ed, ed.CaretPos()), docEnd};
    default:
        if (sel.HasSel()) {
            // To is the last selected byte, so an occurrence that runs out of the selection is not
            // part of it (a selection ending at the start of a row leaves that row out).
            const TPoint end = TextPosOf(ed, sel.SelEnd());
            return {TextPosOf(ed, sel.SelStart()), {end.X - 1, end.Y}};
        }
        if (sel.HasRowSel()) {
            const int first = std::clamp(sel.FirstRow(), 0, last);
            const int lastRow = std::clamp(sel.LastRow(), 0, last);
            return {{0, first}, {int(ed.Rows(lastRow).size()) - 1, lastRow}};
        }
        return {{0, 0}, {0, 0}};
    }
}

std::optional<TMatch> FindText(const TREDaruCore& ed, std::string_view pattern, TPoint from, TPoint to,
                               bool ignoreCase) {
    if (pattern.empty()) return std::nullopt;
    if (from.Y < 0) from = {0, 0};
    const int rows = ed.RowCount();
    const int lastRow = std::min(to.Y, rows - 1);
    const TPoint limit{to.X + 1, to.Y};
    const std::size_t plen = pattern.size();
    std::string buf;
    for (int y = from.Y; y <= lastRow; ++y) {
        const std::string_view row = ed.Rows(y);
        const std::size_t start = y == from.Y ? std::size_t(std::max(from.X, 0)) : 0;
        if (start >= row.size()) continue;
        std::string_view hay = row;
        if (plen > 1 && y + 1 < rows && !ed.EndsWithCR(y)) {
            const std::string_view next = ed.Rows(y + 1);
            buf.assign(row).append(next, 0, std::min(next.size(), plen - 1));
            hay = buf;
        }
        const std::size_t p = FindIn(hay, pattern, start, ignoreCase);
        if (p == npos || p >= row.size()) continue;
        TMatch m;
        m.Start = {int(p), y};
        m.End = p + plen <= row.size() ? TPoint{int(p + plen), y} : TPoint{int(p + plen - row.size()), y + 1};
        // Every later occurrence ends later still.
        if (limit < m.End) return std::nullopt;
        return m;
    }
    return std::nullopt;
}

void SelectMatch(TREDaruCore& ed, const TMatch& m) {
    TSelArea& sel = ed.SelArea();
    sel.SetAnchorPos(ed.TextPosToCaretPos(m.Start));
    sel.SetActivePos(ed.TextPosToCaretPos(m.End));
    ed.SetCaretPos(sel.SelEnd());
    ed.SetTopRow(std::max(m.Start.Y - ed.VisibleRowCount() / 2, 0));
    ed.UpdateSelState();
    ed.RepaintAll();
    ed.UpdateCaret();
}

bool SearchText(TREDaruCore& ed, std::string_view pattern, TPoint from, TPoint to, bool ignoreCase) {
    const auto m = FindText(ed, pattern, from, to, ignoreCase);
    if (!m) return false;
    SelectMatch(ed, *m);
    return true;
}

bool IsWholeWordMatch(const TREDaruCore& ed, const TMatch& m) {
    const std::string_view row = ed.Rows(m.Start.Y);
    const std::size_t x = std::min(row.size(), std::size_t(std::max(m.Start.X, 0)));
    const std::size_t length = m.End.Y == m.Start.Y ? std::size_t(std::max(m.End.X - m.Start.X, 0))
                                                    : row.size() - x + std::size_t(std::max(m.End.X, 0));
    return WholeWordAt(ed, {std::string_view(row).substr(0, x)}, m.Start, length);
}

// ---- Messages ----

const char* const ConfirmReplaceText = "置換してよろしいですか？";

std::string NotFoundBelowText(std::string_view findText) {
    return "現在位置より下に検索文字列 \"" + cp932::ToUtf8(findText) + "\" は見つかりませんでした。";
}

std::string NotFoundText(std::string_view findText) {
    return "検索文字列 \"" + cp932::ToUtf8(findText) + "\" は見つかりませんでした。";
}

std::string ReplacedText(int count) {
    return std::to_string(count) + " 個の文字列を置換しました。";
}

// ---- Commands ----

bool TFindReplace::FindFrom(std::string_view text, TPoint from, TPoint to, bool wholeWord,
                            bool plainMessage) {
    if (!wholeWord) {
        if (SearchText(text, from, to)) return true;
        FUi.Message(plainMessage ? TSearchMessage::NotFound : TSearchMessage::NotFoundBelow,
                    plainMessage ? NotFoundText(text) : NotFoundBelowText(text));
        return false;
    }
    for (TPoint cur = from;;) {
        const auto m = FindText(FEd, text, cur, to, FIgnoreCase);
        if (!m) {
            FEd.SelArea().Collapse();
            FEd.SetCaretPos(FEd.TextPosToCaretPos(from));
            FEd.UpdateSelState();
            FEd.RepaintAll();
            FEd.UpdateCaret();
            FUi.Message(TSearchMessage::NotFoundBelow, NotFoundBelowText(text));
            return false;
        }
        SelectMatch(FEd, *m);
        if (IsWholeWordMatch(FEd, *m)) return true;
        cur = m->End;
    }
}

bool TFindReplace::Find(std::string_view findText, TFindOptions options) {
    FIgnoreCase = !options.MatchCase;
    const TSelArea& sel = FEd.SelArea();
    const TPoint from = sel.HasSel() ? TextPosOf(FEd, sel.SelEnd()) : TPoint{0, 0};
    return FindFrom(findText, from, GetSearchRange(FEd, srWholeDocument).To, options.WholeWord, false);
}

bool TFindReplace::FindNext(std::string_view findText, bool wholeWord) {
    const TSearchRange r = GetSearchRange(FEd, srFromCaret);
    return FindFrom(findText, r.From, r.To, wholeWord, false);
}

void TFindReplace::DoReplace(std::string_view findText, std::string_view replaceText, TFindOptions options) {
    FIgnoreCase = !options.MatchCase;
    const TSelArea& sel = FEd.SelArea();
    // The selected bytes themselves: the selected text as a command reads it drops trailing
    // blanks, and an occurrence that ends with a blank would never count as selected.
    bool matches = false;
    if (sel.HasSel() || sel.HasRowSel()) {
        const std::string selected =
            sel.HasSel() ? BytesBetween(FEd, TextPosOf(FEd, sel.SelStart()), TextPosOf(FEd, sel.SelEnd()))
                         : FEd.SelText();
        matches = FIgnoreCase ? cp932::ToUpperAnsi(selected) == cp932::ToUpperAnsi(std::string(findText))
                              : selected == findText;
    }
    if (!matches) {
        TPoint from{0, 0};
        if (sel.HasSel()) {
            from = TextPosOf(FEd, sel.SelEnd());
            from.X = std::max(from.X - 1, 0);
        }
        if (!FindFrom(findText, from, GetSearchRange(FEd, srWholeDocument).To, options.WholeWord, true))
            return;
    }
    if (FUi.ConfirmReplace(ConfirmReplaceText)) FEd.SetSelText(std::string(replaceText));
    const TSearchRange next = GetSearchRange(FEd, srFromCaret);
    FindFrom(findText, next.From, next.To, options.WholeWord, false);
}

int TFindReplace::DoReplaceAll(std::string_view findText, std::string_view replaceText,
                               TFindOptions options) {
    int count = 0;
    {
        const TUpdateLock lock(FEd);
        const TBusyGuard busy(FUi);
        const TSelArea& sel = FEd.SelArea();
        const TSearchRange range =
            GetSearchRange(FEd, sel.HasSel() || sel.HasRowSel() ? srSelection : srWholeDocument);
        FIgnoreCase = !options.MatchCase;
        count = ReplaceAll(FEd, findText, replaceText, range, FIgnoreCase, options.WholeWord);
    }
    FUi.Beep();
    if (count > 0)
        FUi.Message(TSearchMessage::Replaced, ReplacedText(count));
    else
        FUi.Message(TSearchMessage::NotFound, NotFoundText(findText));
    return count;
}

// ---- Replace all ----

int ReplaceAllStepwise(TREDaruCore& ed, std::string_view findText, std::string_view replaceText,
                       TSearchRange range, bool ignoreCase, bool wholeWord) {
    if (findText.empty()) return 0;
    const std::string replacement(replaceText);
    // Every replacement joins one undo group, opened by the first.
    std::optional<TUndoGroup> group;
    int count = 0;
    // The end of the range moves with the text as replacements and re-folding change the rows
    // before it; the bytes after it stay as they are, so it is kept as their number.
    const std::size_t tail = BytesAfter(ed, {range.To.X + 1, range.To.Y});
    for (TPoint cur = range.From;;) {
        const TPoint limit = PositionBefore(ed, tail);
        const auto m = FindText(ed, findText, cur, {limit.X - 1, limit.Y}, ignoreCase);
        if (!m) break;
        SelectMatch(ed, *m);
        if (wholeWord && !IsWholeWordMatch(ed, *m)) {
            ed.SelArea().Collapse();
            cur = m->End;
            continue;
        }
        if (!group) group.emplace(ed);
        ed.SetSelText(replacement);
        cur = TextPosOf(ed, ed.CaretPos());
        ++count;
    }
    if (count > 0) ed.SelArea().ClearRowSel();
    ed.UpdateSelState();
    return count;
}

int ReplaceAll(TREDaruCore& ed, std::string_view findText, std::string_view replaceText, TSearchRange range,
               bool ignoreCase, bool wholeWord) {
    const std::string rep = InsertableText(replaceText);
    if (findText.empty()) return 0;
    if (findText.find(CR) != npos || rep.find(CR) != npos)
        return ReplaceAllStepwise(ed, findText, rep, range, ignoreCase, wholeWord);

    // Row by row through each paragraph: the occurrences of a row are replaced in one row rewrite,
    // and the paragraph is re-folded once when its last row is done. The text that results is
    // what replacing one occurrence at a time gives: the search goes on after each replacement,
    // so a replacement is never searched again.
    TPoint from = range.From;
    if (from.Y < 0) from = {0, 0};
    if (from.Y >= ed.RowCount()) return 0;
    const std::size_t plen = findText.size();
    const TPoint limit0{range.To.X + 1, range.To.Y};
    int delta = 0; // rows added (or removed, negative) by re-folding the paragraphs done so far

    const TUndoGroup group(ed);
    int count = 0;
    enum class TLast { None, Replaced, Skipped } last = TLast::None;
    TPoint lastStart, lastEnd;
    std::size_t lastStartOff = 0, lastEndOff = 0; // from the start of the segment's base row
    bool unresolved = false;

    // Segment: the part of one paragraph from the row where the search enters it. Offsets count
    // from its base row: the row above when that is part of the same paragraph, since re-folding
    // may pull bytes up into it.
    int base = 0;
    std::size_t segBytes = 0;
    int firstChanged = -1;
    auto beginSegment = [&](int row) {
        base = row > 0 && !ed.EndsWithCR(row - 1) ? row - 1 : row;
        segBytes = base < row ? ed.Rows(base).size() : 0;
        firstChanged = -1;
    };
    beginSegment(from.Y);

    std::string buf;
    std::string out;
    std::size_t startX = std::size_t(std::max(from.X, 0));
    std::size_t drop = 0; // head bytes of this row taken by an occurrence replaced on the row above
    bool done = false;
    for (int y = from.Y; y < ed.RowCount() && y <= limit0.Y + delta;) {
        const TPoint limit{limit0.X, limit0.Y + delta};
        const std::string_view row = ed.Rows(y);
        const std::size_t len = row.size();
        const bool folded = y + 1 < ed.RowCount() && !ed.EndsWithCR(y);
        std::string_view hay = row;
        if (folded && plen > 1) {
            const std::string_view next = ed.Rows(y + 1);
            buf.assign(row).append(next, 0, std::min(next.size(), plen - 1));
            hay = buf;
        }
        out.clear();
        std::size_t copied = std::min(drop, len); // bytes of the row before this are in `out` or dropped
        std::size_t pos = std::max(startX, copied);
        std::size_t nextDrop = 0;
        std::size_t nextStart = 0;
        bool changed = copied > 0;
        while (pos < len) {
            const std::size_t p = FindIn(hay, findText, pos, ignoreCase);
            if (p == npos || p >= len) break;
            const bool crosses = p + plen > len;
            const TPoint end = crosses ? TPoint{int(p + plen - len), y + 1} : TPoint{int(p + plen), y};
            if (limit < end) {
                done = true;
                break;
            }
            if (wholeWord && !WholeWordAt(ed, {out, std::string_view(row).substr(copied, p - copied)},
                                          {int(p), y}, plen)) {
                last = TLast::Skipped;
                unresolved = true;
                lastStartOff = segBytes + out.size() + (p - copied);
                lastEndOff = lastStartOff + plen;
                if (crosses) {
                    nextStart = p + plen - len;
                    break;
                }
                pos = p + plen;
                continue;
            }
            out.append(row, copied, p - copied);
            lastStartOff = segBytes + out.size();
            out += rep;
            lastEndOff = segBytes + out.size();
            last = TLast::Replaced;
            unresolved = true;
            ++count;
            changed = true;
            if (crosses) {
                copied = len;
                nextDrop = nextStart = p + plen - len;
                break;
            }
            copied = pos = p + plen;
        }
        if (changed) {
            out.append(row, copied, npos);
            if (firstChanged < 0) firstChanged = y;
            ed.PutRow(y, std::move(out), false);
        }
        segBytes += ed.Rows(y).size();
        drop = nextDrop;
        startX = nextStart;

        if (folded && !done && y != limit.Y) {
            ++y;
            continue;
        }
        // The segment ends: the paragraph's last row, or the end of the range.
        int endRow = y;
        if (firstChanged >= 0) {
            const int foldFrom =
                firstChanged > 0 && !ed.EndsWithCR(firstChanged - 1) ? firstChanged - 1 : firstChanged;
            ed.FoldRow(foldFrom);
            endRow = ParagraphEndFrom(ed, foldFrom);
        }
        if (unresolved) {
            lastStart = PositionAfter(ed, base, lastStartOff);
            lastEnd = PositionAfter(ed, base, lastEndOff);
            unresolved = false;
        }
        if (done || y == limit.Y) break;
        delta += endRow - y;
        y = endRow + 1;
        drop = startX = 0;
        if (y < ed.RowCount()) beginSegment(y);
    }

    if (last != TLast::None) {
        TSelArea& sel = ed.SelArea();
        const TPoint caret = ed.TextPosToCaretPos(lastEnd);
        const TPoint anchor = last == TLast::Replaced ? ed.TextPosToCaretPos(lastStart) : caret;
        ed.SetCaretPos(caret);
        sel.SetAnchorPos(anchor);
        sel.SetActivePos(anchor);
        ed.SetTopRow(std::max(lastStart.Y - ed.VisibleRowCount() / 2, 0));
        if (count > 0) sel.ClearRowSel();
        ed.UpdateSelState();
    }
    return count;
}

} // namespace kolm::app
