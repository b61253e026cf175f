// The well-formed UTF-8 check, with a fast path over runs of ASCII (most bytes of most files).
#include "cp932/Utf8.h"

#include <cstring>

namespace cp932 {

namespace {

// The ranges of the second byte after a lead byte (the others are 80..BF); 0 for a byte that
// starts no sequence. RFC 3629's table.
struct TLead {
    std::uint8_t Length;
    std::uint8_t Low;
    std::uint8_t High;
};

TLead LeadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF}; // overlong below U+0800
    if (b == 0xED) return {3, 0x80, 0x9F}; // surrogates
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF}; // overlong below U+10000
    if (b == 0xF4) return {4, 0x80, 0x8F}; // past U+10FFFF
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    return {0, 0, 0}; // a continuation byte alone, C0, C1, F5..FF
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

void TUtf8Check::Feed(std::string_view block) {
    const auto* p = reinterpret_cast<const unsigned char*>(block.data());
    const auto* const end = p + block.size();
    // A sequence the last block cut off.
    while (FNeed > 0 && p < end && !FIllFormed) {
        const unsigned char b = *p++;
        if (b < FLow || b > FHigh) FIllFormed = true;
        FLow = 0x80;
        FHigh = 0xBF;
        --FNeed;
    }
    while (p < end && !FIllFormed) {
        const unsigned char b = *p;
        if (b < 0x80) {
            // Eight ASCII bytes at a time.
            ++p;
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ull) break;
                p += 8;
            }
            continue;
        }
        // The common forms first: three bytes (kana, kanji) and two.
        if (end - p >= 3 && b >= 0xE1 && b <= 0xEC && IsContinuation(p[1]) && IsContinuation(p[2])) {
            p += 3;
            continue;
        }
        const TLead lead = LeadOf(b);
        if (lead.Length == 0) {
            FIllFormed = true;
            break;
        }
        if (end - p < lead.Length) {
            // The rest waits for the next block; what is here is checked now.
            FNeed = lead.Length - 1;
            FLow = lead.Low;
            FHigh = lead.High;
            ++p;
            while (p < end && !FIllFormed) {
                const unsigned char c = *p++;
                if (c < FLow || c > FHigh) FIllFormed = true;
                FLow = 0x80;
                FHigh = 0xBF;
                --FNeed;
            }
            break;
        }
        if (p[1] < lead.Low || p[1] > lead.High || (lead.Length > 2 && !IsContinuation(p[2])) ||
            (lead.Length > 3 && !IsContinuation(p[3]))) {
            FIllFormed = true;
            break;
        }
        p += lead.Length;
    }
}

void TUtf8Check::Finish() {
    if (FNeed > 0) FIllFormed = true;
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
