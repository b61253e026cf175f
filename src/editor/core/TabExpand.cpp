// Tab expansion: one walk over a row, writing its expanded form or only counting its columns.
#include "TabExpand.h"

#include "Types.h"

#include <cp932/ByteClass.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kolm {

namespace {

bool Expands(char c) {
    return c == TAB || c == TabFill || c == '\x01';
}

// Stands in for the output string where only the number of columns is wanted.
struct TColumnCount {
    std::size_t n = 0;
    std::size_t size() const { return n; }
    void append(const char*, std::size_t k) { n += k; }
    void append(std::size_t k, char) { n += k; }
    void push_back(char) { ++n; }
};

// Every byte of the expanded form is one column, so the column is the number of bytes written.
template <typename TOut>
bool Expand(TOut& out, std::string_view s, int tabSize, TTabForm form, std::size_t maxLen, bool& hasTabs,
            int col) {
    const std::size_t start = out.size();
    const std::size_t room = maxLen > out.size() ? maxLen - out.size() : 0;
    // Every byte takes at least one column, so `room` bytes of s fill the window.
    const std::size_t take = std::min(s.size(), room);
    if (!NeedsExpansion(s.data(), take)) {
        out.append(s.data(), take);
        return take == s.size();
    }
    std::size_t i = 0;
    while (i < s.size()) {
        if (out.size() >= maxLen) return false;
        const char b = s[i];
        if (cp932::CharLenAt(s, i) == 2) {
            out.append(s.data() + i, 2);
            i += 2;
            continue;
        }
        if (b == TAB) {
            const int n = TabSpan(col + int(out.size() - start), tabSize);
            if (form == TTabForm::Display) {
                out.append(std::size_t(n - 1), TabFill);
                out.push_back(TAB);
            } else {
                out.append(std::size_t(n), ' ');
            }
            hasTabs = true;
        } else if ((b == TabFill || b == '\x01') && form == TTabForm::Display) {
            out.push_back(DisplayStandIn);
        } else {
            out.push_back(b);
        }
        ++i;
    }
    return true;
}

} // namespace

bool NeedsExpansion(const char* p, std::size_t n) {
    // Bytes below 0x0C are rare in text: test eight at a time for one, look closer only then.
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        if ((x - 0x0C0C0C0C0C0C0C0Cull) & ~x & 0x8080808080808080ull)
            for (std::size_t k = i; k < i + 8; ++k)
                if (Expands(p[k])) return true;
    }
    for (; i < n; ++i)
        if (Expands(p[i])) return true;
    return false;
}

bool AppendExpanded(std::string& out, std::string_view s, int tabSize, TTabForm form, std::size_t maxLen,
                    bool& hasTabs, int col) {
    return Expand(out, s, tabSize, form, maxLen, hasTabs, col);
}

std::string Expanded(std::string_view s, int tabSize, TTabForm form) {
    std::string out;
    bool hasTabs = false;
    AppendExpanded(out, s, tabSize, form, SIZE_MAX, hasTabs);
    return out;
}

std::size_t ExpandedWidth(std::string_view s, int tabSize) {
    TColumnCount count;
    bool hasTabs = false;
    Expand(count, s, tabSize, TTabForm::Display, SIZE_MAX, hasTabs, 0);
    return count.size();
}

} // namespace kolm
