// Link, quote and tag highlighting. Link and tag runs never start or end inside a double-byte
// character: a trail byte that looks like a letter or "@" is not taken for one.
#include "app/text/Highlight.h"

#include <cp932/ByteClass.h>
#include <cp932/Convert.h>
#include <cp932/Search.h>
#include <editor/core/UndoGroup.h>

#include <algorithm>
#include <array>

namespace kolm::app {

namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr bool IsAsciiLetter(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
constexpr bool IsDigit(unsigned char b) {
    return b >= '0' && b <= '9';
}

// Bytes that continue a tag name after "<".
bool IsTagNameByte(unsigned char b) {
    return b == '!' || b == '/' || (b >= '1' && b <= '7') || IsAsciiLetter(b);
}

// 0-based start of the earliest URL prefix that begins at or after `from`.
std::size_t FirstUrlFrom(std::string_view s, std::size_t from) {
    static constexpr std::array<std::string_view, 4> schemes{"http", "https", "ftp", "file"};
    // Every prefix ends in "://", which none of their letters can overlap, so the first "://"
    // with a scheme before it gives the earliest prefix.
    for (std::size_t c = s.find("://", from); c != npos; c = s.find("://", c + 1)) {
        for (std::string_view scheme : schemes) {
            if (c < from + scheme.size() || s.substr(c - scheme.size(), scheme.size()) != scheme) continue;
            const std::size_t start = c - scheme.size();
            if (!cp932::IsTrailByte(s, start)) return start;
        }
    }
    return npos;
}

bool IsHex(unsigned char b) {
    return IsDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

bool IsUnreserved(unsigned char b) {
    return IsAsciiLetter(b) || IsDigit(b) || b == '-' || b == '.' || b == '_' || b == '~';
}

void PutEscaped(std::string& out, unsigned char b) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
}

// A URL as shown: escapes already in it stay, anything an URI may not hold raw is escaped.
std::string EncodeUrl(std::string_view selText) {
    const std::string utf8 = cp932::ToUtf8(selText);
    std::string out;
    bool fragment = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == '%') {
            if (i + 2 < utf8.size() && IsHex(static_cast<unsigned char>(utf8[i + 1])) &&
                IsHex(static_cast<unsigned char>(utf8[i + 2])))
                out.push_back('%');
            else
                PutEscaped(out, b);
        } else if (b == '#') {
            if (fragment)
                PutEscaped(out, b);
            else
                out.push_back('#');
            fragment = true;
        } else if (IsUnreserved(b) || std::string_view(":/?@!$&'()*+,;=").find(char(b)) != npos) {
            out.push_back(char(b));
        } else {
            PutEscaped(out, b);
        }
    }
    return out;
}

// A mail address as shown: in a "MailTo:" location "%" "#" "&" "/" "[" and the like would mean
// something else, so every byte outside the address characters of such a location is escaped.
std::string EncodeMail(std::string_view address) {
    std::string out = "MailTo:";
    for (char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (IsUnreserved(b) || std::string_view("!$'()*+,;:@").find(c) != npos)
            out.push_back(c);
        else
            PutEscaped(out, b);
    }
    return out;
}

} // namespace

namespace {

// The two byte classes as tables: every change of a row tests its end bytes, and painting every
// byte of a link.
struct TLinkBytes {
    std::array<bool, 256> Url{}, Mail{};
    constexpr TLinkBytes() {
        for (int b = 0x21; b <= 0x7E; ++b)
            Url[std::size_t(b)] = std::string_view("<>[\\]^`{|}").find(char(b)) == npos;
        for (int b = 1; b < 256; ++b)
            Mail[std::size_t(b)] = IsAsciiLetter((unsigned char)b) || IsDigit((unsigned char)b) ||
                                   std::string_view("#$%&+-./@[_~").find(char(b)) != npos;
    }
};
constexpr TLinkBytes LinkBytes;

} // namespace

bool IsUrlChar(unsigned char b) {
    return LinkBytes.Url[b];
}

bool IsMailChar(unsigned char b) {
    return LinkBytes.Mail[b];
}

namespace {

// A byte that no URL or mail address runs through: links on either side of it never meet.
bool IsLinkBreak(unsigned char b) {
    return !IsUrlChar(b) && !IsMailChar(b);
}

std::size_t FirstBreak(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (IsLinkBreak(static_cast<unsigned char>(s[i]))) return i;
    return npos;
}

// Whether a link may run on past the end of s: its last character is a single link byte (the
// second byte of a double-byte character may look like a letter, but its character is a break).
bool LinkRunsOn(std::string_view s) {
    return !s.empty() && !IsLinkBreak(static_cast<unsigned char>(s.back())) &&
           !cp932::IsTrailByte(s, s.size() - 1);
}

// Start of the character that holds the last break of s, npos when s has none.
std::size_t LastBreakStart(std::string_view s) {
    for (std::size_t i = s.size(); i-- > 0;)
        if (IsLinkBreak(static_cast<unsigned char>(s[i]))) return cp932::IsTrailByte(s, i) ? i - 1 : i;
    return npos;
}

} // namespace

int FirstUrlPos(std::string_view s) {
    const std::size_t p = FirstUrlFrom(s, 0);
    return p == npos ? 0 : int(p) + 1;
}

bool IsHtmlFileName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == npos) return false;
    const std::string_view ext = fileName.substr(dot);
    return ext == ".htm" || ext == ".html";
}

std::optional<std::string> LinkToOpen(std::string_view selText, const THighlightOptions& options) {
    if (options.OpenURL && FirstUrlPos(selText) == 1) return EncodeUrl(selText);
    if (options.SendMail && cp932::Contains(selText, "@") &&
        std::all_of(selText.begin(), selText.end(),
                    [](char c) { return IsMailChar(static_cast<unsigned char>(c)); }))
        return EncodeMail(selText);
    return std::nullopt;
}

// ---- Handlers ----

bool THighlighter::NeedsSoftTabs(std::string_view text) const {
    return FOptions.SoftTab && cp932::Find(text, "\t") != npos;
}

void THighlighter::ExpandSoftTabs(int from) {
    if (!FOptions.SoftTab) return;
    const TUndoGroup group(FEd);
    for (int r = std::max(from, 0); r < FEd.RowCount(); ++r)
        if (NeedsSoftTabs(FEd.Rows(r))) FEd.SetRow(r, FEd.ExpandTab(FEd.Rows(r), true));
}

void THighlighter::EditorDrawLine(int index) {
    const std::string_view row = FEd.Rows(index);
    if (IsHtmlFileName(FOptions.FileName)) {
        HtmlRow(index, row);
    } else {
        QuoteRow(index, row);
        // Entries left over from an earlier look of the row (a tag colour before the file was
        // renamed, say) must not show; the link steps below set the live ones again.
        if (TColAttrList* list = FEd.RowAttr(index).ColAttr.get()) list->ClearActive();
    }
    Links(index, row);
}

void THighlighter::QuoteRow(int index, std::string_view row) {
    TRowAttr& attr = FEd.RowAttr(index);
    if (!FOptions.DspQuote) {
        attr.Color = FEd.FontColor();
        return;
    }
    std::size_t i = 0;
    while (i < row.size() && static_cast<unsigned char>(row[i]) <= 0x20)
        ++i;
    const std::string_view t = row.substr(i);
    if (t.empty()) return;
    const std::string_view q = FOptions.QuoteStr;
    for (std::size_t k = 0; k < q.size();) {
        const std::size_t n = cp932::CharLenAt(q, k);
        if (t.size() >= n && t.substr(0, n) == q.substr(k, n)) {
            attr.Color = FOptions.ColQuote;
            return;
        }
        k += n;
    }
    attr.Color = FEd.FontColor();
}

void THighlighter::HtmlRow(int index, std::string_view row) {
    TColAttrList& list = FEd.ColAttr(index);
    const std::uint8_t active = FOptions.DspTag ? 1 : 0;
    const TColAttr tag{clTagColor, 0, active};
    const TColAttr attr{clAttrColor, 0, active};
    const std::size_t len = row.size();
    for (std::size_t k = 0; k < len;) {
        const char c = row[k];
        if (c == '<') {
            list[k++] = tag;
            while (k < len && IsTagNameByte(static_cast<unsigned char>(row[k])))
                list[k++] = tag;
        } else if (c == '>') {
            list[k] = tag;
            for (std::size_t j = k; j > 0; --j) {
                const auto b = static_cast<unsigned char>(row[j - 1]);
                if (!(b == '/' || IsAsciiLetter(b)) || cp932::IsTrailByte(row, j - 1)) break;
                list[j - 1] = tag;
            }
            ++k;
        } else if (c == '"' || c == '=') {
            list[k++] = attr;
        } else {
            list[k++].Active = 0;
        }
    }
    const TColAttr comment{clCommentColor, 0, active};
    if (const std::size_t p = row.find("<!--"); p != npos)
        for (std::size_t k = p; k < p + 4; ++k)
            list[k] = comment;
    if (const std::size_t p = row.find("-->"); p != npos)
        for (std::size_t k = p; k < p + 3; ++k)
            list[k] = comment;
}

// A link is taken to be at most this long. The text that decides a row's link colours is looked
// for in the rows around it only this far, so painting a row of a huge paragraph reads about
// twice this besides the row itself. A longer run of link characters is, for the rows it reaches,
// taken to start this far back.
constexpr std::size_t kLinkReach = 2048;

std::string_view THighlighter::LinkText(int index, std::size_t& at) {
    const std::string_view row = FEd.Rows(index);
    // Back to the last break before the row (the CR that ends the paragraph before is one).
    int first = index;
    std::size_t firstFrom = 0;
    for (std::size_t reach = 0; first > 0 && reach < kLinkReach;) {
        const std::string_view prev = FEd.Rows(first - 1);
        const std::size_t b = LastBreakStart(prev);
        if (b != npos) {
            const std::size_t after = b + cp932::CharLenAt(prev, b);
            if (after < prev.size()) {
                --first;
                firstFrom = after;
            }
            break;
        }
        --first;
        reach += std::max<std::size_t>(prev.size(), 1);
    }
    // On to the first break after it (the CR that ends the paragraph is one).
    int last = index;
    std::size_t lastTo = row.size();
    if (LinkRunsOn(row)) {
        for (std::size_t reach = 0; last + 1 < FEd.RowCount() && reach < kLinkReach;) {
            const std::string_view next = FEd.Rows(last + 1);
            const std::size_t b = FirstBreak(next);
            if (b == 0) break;
            ++last;
            lastTo = b == npos ? next.size() : b;
            if (b != npos) break;
            reach += std::max<std::size_t>(next.size(), 1);
        }
    }
    at = 0;
    if (first == index && last == index) return row;
    FLinkText.clear();
    for (int r = first; r <= last; ++r) {
        const std::string_view t = FEd.Rows(r);
        const std::size_t from = r == first && r != index ? firstFrom : 0;
        const std::size_t to = r == last && r != index ? lastTo : t.size();
        if (r == index) at = FLinkText.size();
        FLinkText.append(t, from, to - from);
    }
    return FLinkText;
}

void THighlighter::Links(int index, std::string_view row) {
    const std::uint8_t active = FOptions.DspURL ? 1 : 0;
    std::size_t at = 0;
    const std::string_view text = LinkText(index, at);
    const std::size_t len = text.size(), end = at + row.size();
    TColAttrList* list = nullptr;
    auto put = [&](std::size_t k, const TColAttr& e) {
        if (k < at || k >= end) return;
        if (!list) list = &FEd.ColAttr(index);
        (*list)[k - at] = e;
    };

    const TColAttr url{FOptions.ColURL, fsUnderline, active};
    for (std::size_t offset = 0, u; (u = FirstUrlFrom(text, offset)) != npos && u < end;) {
        std::size_t k = u;
        while (k < len && IsUrlChar(static_cast<unsigned char>(text[k])))
            put(k++, url);
        offset = k;
    }

    // Each "@" with address characters before it colours the address around it; the search for
    // the next "@" starts after the address (or after an "@" that had none before it).
    const TColAttr mail{FOptions.ColMail, fsUnderline, active};
    for (std::size_t start = 0, a; (a = cp932::Find(text, "@", start)) != npos;) {
        std::size_t j = a;
        while (j > start && IsMailChar(static_cast<unsigned char>(text[j - 1])) &&
               !cp932::IsTrailByte(text, j - 1))
            put(--j, mail);
        std::size_t k = a;
        if (j < a) {
            while (k < len && IsMailChar(static_cast<unsigned char>(text[k])))
                put(k++, mail);
        }
        start = k + 1;
        if (start > len) break;
    }
}

void THighlighter::EditorBeforeChange(int index, std::string_view newText) {
    const std::string_view row = FEd.Rows(index);
    // Links run over the folds of a paragraph: a link character at the row's start or end, before
    // or after the change, may join or part a link of the rows before or after it. Those rows
    // are repainted as far as the link characters run on, up to the reach of a link. With links
    // off their entries draw as plain text, so nothing shows a change.
    auto linkByte = [](std::string_view s, bool front) {
        return front ? !s.empty() && !IsLinkBreak(static_cast<unsigned char>(s.front())) : LinkRunsOn(s);
    };
    // Rows from the dirty mark on repaint whatever happens here (a re-fold marks the rows after the
    // one it writes).
    const int dirtyFrom = FEd.DirtyFrom();
    if (FOptions.DspURL && dirtyFrom > 0 && (linkByte(row, true) || linkByte(newText, true))) {
        std::size_t reach = 0;
        for (int r = index - 1; r >= 0 && reach < kLinkReach; --r) {
            const std::string_view t = FEd.Rows(r);
            if (!linkByte(t, false)) break;
            FEd.MarkDirty(r);
            if (FirstBreak(t) != npos) break;
            reach += std::max<std::size_t>(t.size(), 1);
        }
    }
    if (FOptions.DspURL && dirtyFrom > index + 1 && (linkByte(row, false) || linkByte(newText, false))) {
        std::size_t reach = 0;
        for (int r = index + 1; r < FEd.RowCount() && reach < kLinkReach; ++r) {
            const std::string_view t = FEd.Rows(r);
            if (!linkByte(t, true)) break;
            FEd.MarkDirty(r);
            if (FirstBreak(t) != npos) break;
            reach += std::max<std::size_t>(t.size(), 1);
        }
    }
    // A row without colours (any row not painted yet: most of a re-fold's) has none to clear.
    if (!FEd.RowAttr(index).ColAttr) return;
    if (FOptions.DspURL && FirstUrlPos(row) > 0) FEd.ClearColAttr(index);
    if (cp932::Contains(row, "@")) FEd.ClearColAttr(index);
}

void THighlighter::EditorDblClick() {
    if (const auto location = LinkToOpen(FEd.SelText(), FOptions)) FOpener.Open(*location);
}

// A link folded over the row's start or end colours its first or last byte.
bool THighlighter::FoldedLink(int row) const {
    const TColAttrList* list = FEd.RowAttr(row).ColAttr.get();
    const std::size_t n = FEd.Rows(row).size();
    if (!list || n == 0) return false;
    auto link = [&](std::size_t i) {
        const TColAttr e = list->Get(i);
        return e.Active == 1 && (e.Style & fsUnderline) != 0 &&
               (e.Color == FOptions.ColURL || e.Color == FOptions.ColMail);
    };
    return link(0) || link(n - 1);
}

TLinkCursor THighlighter::EditorMouseMove(bool leftButtonDown, int x, int y, const TCellGeometry& g) const {
    if (!FOptions.DspURL || leftButtonDown) return TLinkCursor::Unchanged;
    int row = (y - g.TopMgn) / std::max(g.RowHeight, 1) + FEd.TopRow();
    if (g.Ruler) --row;
    const int col = (x - g.LeftMgn) / std::max(g.CharWidth, 1) + FEd.LeftCol();
    if (row < 0 || row >= FEd.RowCount()) return TLinkCursor::Unchanged;
    const std::string_view text = FEd.Rows(row);
    // A row that a folded link only passes through holds it as well as the row with its prefix.
    const bool folded = FoldedLink(row);
    const bool hasUrl = folded || FirstUrlPos(text) > 0;
    const bool hasMail = folded || cp932::Contains(text, "@");
    if (!hasUrl && !hasMail) return TLinkCursor::Unchanged;
    if (col > 0) {
        const int offset = FEd.CaretPosToTextPos({col, row});
        if (offset > 0) {
            const TColAttrList* list = FEd.RowAttr(row).ColAttr.get();
            const TColAttr e = list ? list->Get(std::size_t(offset)) : TColAttr{};
            const bool link = e.Active == 1 && (e.Style & fsUnderline) != 0;
            if (link && hasUrl && FOptions.OpenURL && e.Color == FOptions.ColURL) return TLinkCursor::Hand;
            if (link && hasMail && FOptions.SendMail && e.Color == FOptions.ColMail) return TLinkCursor::Hand;
        }
    }
    return TLinkCursor::IBeam;
}

} // namespace kolm::app
