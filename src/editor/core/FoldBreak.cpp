// Where a row may end: the fold position search with the Japanese line-breaking rules and word
// wrap, and the display-text helpers it works on.
#include "FoldInternal.h"
#include "REDaruCore.h"

#include <cp932/ByteClass.h>
#include <cp932/Search.h>

#include <cstring>

namespace kolm {

namespace fold_testing {
bool UseLiteral = false;
std::uint64_t Steps = 0;
std::uint64_t StepLimit = 0;
} // namespace fold_testing

void TCharSet::Assign(std::string_view rule) {
    FSource.assign(rule);
    FSingle.reset();
    FDouble.reset();
    for (std::size_t i = 0; i < rule.size();) {
        const auto b = std::uint8_t(rule[i]);
        if (cp932::CharLenAt(rule, i) == 2) {
            FDouble.set(std::size_t(b) << 8 | std::uint8_t(rule[i + 1]));
            i += 2;
        } else {
            // A lead byte lands here only when no trail follows it; as a character of its own it
            // matches the same byte standing alone in the text.
            FSingle.set(b);
            ++i;
        }
    }
}

namespace fold {

bool BuildDisplay(std::string& out, int indent, std::string_view s, int tabSize, std::size_t maxLen,
                  bool& hasTabs) {
    out.assign(std::size_t(std::max(indent, 0)), ' ');
    hasTabs = false;
    return AppendExpanded(out, s, tabSize, TTabForm::Display, maxLen, hasTabs);
}

int ToOffset(std::string_view d, int g, int indent, bool hasTabs) {
    const int len = int(d.size());
    if (len == 0) return 0;
    const int c = std::clamp(g, 0, len);
    if (!hasTabs) return c - indent;
    // Fillers stand at character starts only; count the row bytes before column c.
    int count = 0;
    int p = 0;
    while (p < c) {
        const auto b = std::uint8_t(d[std::size_t(p)]);
        if (cp932::CharLenAt(d, std::size_t(p)) == 2) {
            count += p + 1 < c ? 2 : 1;
            p += 2;
        } else {
            if (b != std::uint8_t(TabFill)) ++count;
            ++p;
        }
    }
    // A column inside a tab's span belongs to that tab: the span's fillers are skipped, the tab
    // byte that ends it is not counted.
    return count - indent;
}

} // namespace fold

namespace {
const TCharSet& RuleSet(int which, const std::string& rule) {
    thread_local TCharSet sets[2];
    thread_local bool ready[2] = {false, false};
    if (!ready[which] || sets[which].Source() != rule) {
        sets[which].Assign(rule);
        ready[which] = true;
    }
    return sets[which];
}
} // namespace

FoldEngine::FoldEngine(TRowStore& rows, TViewState& view, const TFoldSettings& settings)
    : HoldJoined(!rows.OnLineDelete), E(rows), V(view), S(settings), FHead(RuleSet(0, settings.BanHead)),
      FEnd(RuleSet(1, settings.BanEnd)) {}

bool FoldEngine::InHead(std::string_view ch) const {
    return UseTables ? FHead.Contains(ch) : cp932::Find(S.BanHead, ch) != cp932::npos;
}

bool FoldEngine::InEnd(std::string_view ch) const {
    return UseTables ? FEnd.Contains(ch) : cp932::Find(S.BanEnd, ch) != cp932::npos;
}

int FoldEngine::Steps(std::string_view d, int w, int minPos) {
    const int len = int(d.size());
    const bool jpn = S.Has(aoJpnBanBreak);
    const bool word = S.Has(aoWordWrap);
    const int trail = S.WrapTrailBytes;
    const int lead = S.WrapLeadBytes;
    int& hang = FHangCount;
    int& pull = FPullCount;
    for (;;) {
        if (len <= w || minPos >= w) return w;
        if (S.OnWordBreak) {
            FLine.assign(d);
            int wp = w;
            S.OnWordBreak(FLine, wp);
            return wp;
        }
        if (w < 0) return w;
        const int p = cp932::IsTrailByte(d, std::size_t(w)) ? w - 1 : w;
        const std::string_view next = d.substr(std::size_t(p), cp932::CharLenAt(d, std::size_t(p)));
        // p is a character start, so the character before it starts one or two bytes back.
        const int lastStart = p >= 2 && cp932::IsTrailByte(d, std::size_t(p - 1)) ? p - 2 : p - 1;
        const std::string_view last =
            p > 0 ? d.substr(std::size_t(lastStart), std::size_t(p - lastStart)) : std::string_view();
        if (jpn && (InHead(next) || next == "\r")) {
            if (hang <= trail) {
                hang += 2;
                w = p + 2;
            } else if (pull <= lead) {
                pull += 1;
                w = p - 1;
            } else {
                return p;
            }
        } else if (jpn && !last.empty() && InEnd(last)) {
            if (pull > lead) return p;
            pull += 2;
            w -= 2;
        } else if (word && !last.empty() && S.IsWordChar(std::uint8_t(next[0])) &&
                   S.IsWordChar(std::uint8_t(last[0]))) {
            if (pull > lead) return p;
            pull += 1;
            w -= 1;
        } else {
            return p;
        }
    }
}

int FoldEngine::Search(std::string_view d, int w, int minPos, int textStart) {
    // A row's break depends on its paragraph alone: the search ends at the paragraph end, so the
    // characters of the next paragraph (in the same row while an insertion is being folded) never
    // spend the hanging budget.
    if (const auto cr = d.find(CR); cr != std::string_view::npos) d = d.substr(0, cr + 1);
    FHangCount = 0;
    FPullCount = 0;
    int r = Steps(d, w, minPos);
    const int len = int(d.size());
    // Pulled back to the row start (or given no room at all): break where the width cuts, moved
    // back to the start of the character it would split.
    if (len > w && r <= minPos) {
        r = w;
        if (w > 0 && w < len && cp932::IsTrailByte(d, std::size_t(w))) --r;
    }
    // A split keeps at least one whole character of row text: one byte, a double-byte character
    // or a tab's whole span. Anything less would fold the same text down forever.
    if (r < len) {
        int first = len;
        const int t = std::max(textStart, 0);
        if (t < len) {
            if (d[std::size_t(t)] == TabFill) {
                first = t;
                while (first < len && d[std::size_t(first)] == TabFill)
                    ++first;
                first = std::min(first + 1, len);
            } else {
                first = t + int(cp932::CharLenAt(d, std::size_t(t)));
            }
        }
        r = std::max(r, first);
    }
    return r;
}

int TREDaruCore::FindBreak(std::string_view d, int width, int minPos) {
    // The row text starts after the indent, which the split position search passes as
    // minPos - 1; leading spaces beyond that belong to the text.
    int textStart = 0;
    while (textStart < minPos - 1 && textStart < int(d.size()) && d[std::size_t(textStart)] == ' ')
        ++textStart;
    return FoldEngine(*this, *this, FFold).Search(d, width, minPos, textStart);
}

} // namespace kolm
