// The well-formed UTF-8 check, with a fast path over runs of ASCII (most bytes of most files).
#include "cp932/Utf8.h"

#include <cstring>

namespace cp932 {

void TUtf8Check::Feed(std::string_view block) {
    const auto* p = reinterpret_cast<const unsigned char*>(block.data());
    const auto* const end = p + block.size();
    while (p < end && !FIllFormed) {
        if (FNeed > 0) {
            const unsigned char b = *p++;
            if (b < FLow || b > FHigh) {
                FIllFormed = true;
                return;
            }
            FLow = 0x80;
            FHigh = 0xBF;
            --FNeed;
            continue;
        }
        // Eight ASCII bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p == end) break;
        const unsigned char b = *p++;
        if (b < 0x80) continue;
        FMultiByte = true;
        if (b >= 0xC2 && b <= 0xDF) {
            FNeed = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            FNeed = 2;
            if (b == 0xE0) FLow = 0xA0;  // overlong below U+0800
            if (b == 0xED) FHigh = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            FNeed = 3;
            if (b == 0xF0) FLow = 0x90;  // overlong below U+10000
            if (b == 0xF4) FHigh = 0x8F; // past U+10FFFF
        } else {
            FIllFormed = true; // a continuation byte alone, C0, C1, F5..FF
        }
    }
}

void TUtf8Check::Finish() {
    if (FNeed > 0) FIllFormed = true;
}

bool IsUtf8Text(std::string_view bytes) {
    TUtf8Check check;
    check.Feed(bytes);
    check.Finish();
    return check.IsUtf8();
}

char32_t Utf8CharAt(std::string_view s, std::size_t i) {
    if (i >= s.size()) return U'\uFFFD';
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return b;
    const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (i + len > s.size()) return U'\uFFFD';
    TUtf8Check check;
    check.Feed(s.substr(i, len));
    check.Finish();
    if (check.IllFormed()) return U'\uFFFD';
    char32_t c = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k)
        c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return c;
}

} // namespace cp932
