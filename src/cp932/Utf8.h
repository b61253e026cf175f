// Telling a UTF-8 file from code page 932 bytes: a well-formed UTF-8 check that takes its input
// in blocks, so a load can stop reading at the first bytes that rule UTF-8 out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cp932 {

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Well-formed UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past U+10FFFF.
// A sequence may be split between two blocks.
class TUtf8Check {
public:
    // Once the bytes are ill-formed the rest is not looked at.
    void Feed(std::string_view block);
    // The end of the input: a sequence still open there is ill-formed.
    void Finish();

    bool IllFormed() const { return FIllFormed; }

private:
    bool FIllFormed = false;
    int FNeed = 0;            // continuation bytes still to come
    std::uint8_t FLow = 0x80; // range of the next continuation byte (narrow after E0, ED, F0, F4)
    std::uint8_t FHigh = 0xBF;
};

// The character whose UTF-8 sequence starts at s[i], or U+FFFD when none well-formed does.
char32_t Utf8CharAt(std::string_view s, std::size_t i);

} // namespace cp932
