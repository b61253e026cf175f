// Search runs on memchr/string_view::find and checks each candidate with a backward scan that stops
// at the last known character start, so one call stays linear however long the lead-range runs are.
#include "cp932/Search.h"

#include "cp932/ByteClass.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace cp932 {
namespace {

bool IsAsciiUpper(unsigned char b) {
    return b >= 'A' && b <= 'Z';
}
bool IsAsciiLower(unsigned char b) {
    return b >= 'a' && b <= 'z';
}
char AsciiLower(char c) {
    return IsAsciiUpper(static_cast<unsigned char>(c)) ? static_cast<char>(c + 32) : c;
}

// A needle whose last byte is a lone lead matches only where the hay byte after the match cannot
// pair with that lead; a trail-range byte there would leave the match ending inside a character.
// Every other byte of a match at a character start is split as in the needle itself.
bool EndsWithLoneLead(std::string_view needle) {
    const size_t last = needle.size() - 1;
    return IsLeadByte(static_cast<unsigned char>(needle[last])) && !IsTrailByte(needle, last);
}

bool LeadPairsAfter(std::string_view hay, size_t end) {
    return end < hay.size() && IsTrailRange(static_cast<unsigned char>(hay[end]));
}

size_t FirstBoundaryFrom(std::string_view hay, size_t from) {
    return from < hay.size() && IsTrailByte(hay, from) ? from + 1 : from;
}

// First position at or after pos holding a or b. The window grows, so a byte that is rare or
// absent costs no more than about twice the distance to the nearest hit of the other.
size_t FindEitherByte(std::string_view s, char a, char b, size_t pos) {
    size_t window = 256;
    while (pos < s.size()) {
        const size_t len = a == b ? s.size() - pos : std::min(window, s.size() - pos);
        const char* base = s.data() + pos;
        const auto* hitA = static_cast<const char*>(std::memchr(base, a, len));
        const auto* hitB =
            a == b ? nullptr : static_cast<const char*>(std::memchr(base, b, hitA ? hitA - base : len));
        if (hitA || hitB) return pos + static_cast<size_t>((hitB ? hitB : hitA) - base);
        pos += len;
        window = std::min(window * 2, size_t{1} << 20);
    }
    return npos;
}

std::string MapLetters(std::string s, bool toUpper) {
    for (size_t i = 0; i < s.size(); i += CharLenAt(s, i)) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (toUpper ? IsAsciiLower(b) : IsAsciiUpper(b)) s[i] = static_cast<char>(toUpper ? b - 32 : b + 32);
    }
    return s;
}

} // namespace

size_t Find(std::string_view hay, std::string_view needle, size_t from) {
    if (from > hay.size()) return npos;
    if (needle.empty()) return FirstBoundaryFrom(hay, from);
    const bool loneLeadEnd = EndsWithLoneLead(needle);
    size_t known = 0; // a character start at or before every candidate still to come
    for (size_t pos = from;;) {
        const size_t p = hay.find(needle, pos);
        if (p == npos) return npos;
        if (IsTrailByte(hay, p, known)) {
            known = p + 1;
        } else if (loneLeadEnd && LeadPairsAfter(hay, p + needle.size())) {
            known = p;
        } else {
            return p;
        }
        pos = p + 1;
    }
}

bool Contains(std::string_view hay, std::string_view needle) {
    return Find(hay, needle) != npos;
}

size_t FindIgnoreCase(std::string_view hay, std::string_view needle, size_t from) {
    if (from > hay.size()) return npos;
    if (needle.empty()) return FirstBoundaryFrom(hay, from);

    // Letters that are characters of their own in the needle; aligned with the hay at a character
    // start, the same offsets are single-byte characters there: letters of either case are never
    // lead bytes and always in the trail range, so the hay splits the match as the needle splits.
    const size_t n = needle.size();
    const std::string lower = ToLowerAnsi(std::string(needle));
    std::vector<bool> folds(n);
    for (size_t k = 0; k < n; k += CharLenAt(needle, k))
        folds[k] = IsAsciiLower(static_cast<unsigned char>(lower[k]));
    auto matchesAt = [&](size_t p) {
        for (size_t k = 0; k < n; ++k) {
            const char h = hay[p + k];
            if (folds[k] ? AsciiLower(h) != lower[k] : h != lower[k]) return false;
        }
        return true;
    };

    if (n > hay.size()) return npos;
    const bool loneLeadEnd = EndsWithLoneLead(needle);

    const char first = lower[0];
    const char firstUpper = folds[0] ? static_cast<char>(first - 32) : first;
    size_t known = 0; // a character start at or before every candidate still to come
    for (size_t pos = from; pos + n <= hay.size();) {
        const size_t p = FindEitherByte(hay, first, firstUpper, pos);
        if (p == npos || p + n > hay.size()) return npos;
        if (matchesAt(p)) {
            if (IsTrailByte(hay, p, known)) {
                known = p + 1;
            } else if (loneLeadEnd && LeadPairsAfter(hay, p + n)) {
                known = p;
            } else {
                return p;
            }
        }
        pos = p + 1;
    }
    return npos;
}

std::string ToUpperAnsi(std::string s) {
    return MapLetters(std::move(s), true);
}
std::string ToLowerAnsi(std::string s) {
    return MapLetters(std::move(s), false);
}

} // namespace cp932
