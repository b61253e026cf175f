// Shift_JIS byte classes: which byte of a code page 932 string starts a character, and how long
// that character is. Pure byte logic; no conversion tables involved.
#pragma once

#include <cstddef>
#include <string_view>

namespace cp932 {

// A byte that may start a double-byte character.
inline bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A byte that may end one. A lead byte pairs only with a byte of this range; before any other byte
// (CR, LF, TAB, NUL, 0x7F, 0xFD..) or at the end of the string it is a character of its own, so a
// stray lead never swallows a control byte. ICU's windows-31j converter splits bytes the same way.
inline bool IsTrailRange(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

enum class ByteType { Single, Lead, Trail };

// True when s[i] is the second byte of a double-byte character. Only the run of lead-range bytes
// directly before i matters: the run starts at a character boundary, and since lead-range bytes
// are all in the trail range it consists of whole pairs, so with an odd run length s[i-1] is a
// lead and pairs with s[i] when s[i] is in the trail range. `floor` must be a character start at
// or before i; the scan stops there, so callers that move forward through s can keep their total
// work linear.
inline bool IsTrailByte(std::string_view s, size_t i, size_t floor = 0) {
    if (!IsTrailRange(static_cast<unsigned char>(s[i]))) return false;
    size_t j = i;
    while (j > floor && IsLeadByte(static_cast<unsigned char>(s[j - 1])))
        --j;
    return ((i - j) & 1) != 0;
}

// Class of s[i] (i < s.size()). A lead-range byte without a trail-range byte after it (at the end,
// or before a CR, a TAB, ...) counts as Single.
ByteType ByteTypeAt(std::string_view s, size_t i);

// Length of the character starting at i: 2 for a lead with a trail-range byte after it, else 1;
// 0 at the end. i must be a character start. Inline: whole-text loops call it for every character.
inline size_t CharLenAt(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
                   IsTrailRange(static_cast<unsigned char>(s[i + 1]))
               ? 2
               : 1;
}

// i itself, or i - 1 when s[i] is a trail byte. Positions at or past the end come back unchanged.
size_t CharStartAt(std::string_view s, size_t i);

// The character containing byte i (empty when i is at or past the end).
std::string_view CharAt(std::string_view s, size_t i);

// The character that ends just before the boundary i (empty at 0). When i is inside a character,
// that character is returned.
std::string_view CharBefore(std::string_view s, size_t i);

} // namespace cp932
