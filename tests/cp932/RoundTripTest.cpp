// Text -> bytes -> text keeps every character the code page holds; bytes -> text -> bytes changes
// only the duplicate codes listed in Convert.h.
#include "cp932/ByteClass.h"
#include "cp932/Convert.h"

#include "Reference.h"

#include <gtest/gtest.h>

#include <set>

namespace cp932 {
namespace {

// Every byte string that is one valid character.
std::vector<std::string> ValidCodes() {
    std::vector<std::string> codes;
    // One U+FFFD anywhere rejects the code, which drops unassigned pairs as well as bad single
    // bytes.
    auto keep = [&](std::string s) {
        if (ToUtf16(s).find(u'\uFFFD') == std::u16string::npos) codes.push_back(std::move(s));
    };
    for (int b = 0; b < 256; ++b)
        if (!IsLeadByte(b)) keep(std::string(1, static_cast<char>(b)));
    for (int code = 0; code < 0x10000; ++code)
        if (IsLeadByte(code >> 8) && IsTrailRange(code & 0xFF))
            keep({static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
    return codes;
}

TEST(RoundTrip, TextToBytesToTextForEveryCodePoint) {
    // Holds texts, not codes, so duplicate codes for one character collapse into one entry.
    std::set<std::u16string> held;
    for (const std::string& code : ValidCodes())
        held.insert(ToUtf16(code));

    std::vector<char32_t> mismatches;
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        // Surrogates are no characters by themselves; ConvertTest covers stray ones.
        if (cp >= 0xD800 && cp < 0xE000) continue;
        std::u16string text;
        if (cp < 0x10000) {
            text = std::u16string(1, static_cast<char16_t>(cp));
        } else {
            // D7C0 is D800 less 0x40, which takes off the 0x10000 offset in the same step. For
            // U+1F600, cp >> 10 is 0x7D, giving D83D, and the low ten bits 0x200 give DE00.
            text = {static_cast<char16_t>(0xD7C0 + (cp >> 10)), static_cast<char16_t>(0xDC00 + (cp & 0x3FF))};
        }
        const FromUtf16Result r = FromUtf16(text);
        // A character that isn't held must count once and leave no bytes, even when it takes two
        // surrogates.
        const bool ok = held.count(text) ? r.unmappable == 0 && ToUtf16(r.bytes) == text
                                         : r.unmappable == 1 && r.bytes.empty();
        if (!ok) mismatches.push_back(cp);
    }
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " code points, first U+" << std::hex
                                    << static_cast<unsigned>(mismatches.empty() ? 0 : mismatches[0]);
}

// Both ends are inclusive; values are lead byte << 8 | trail byte.
struct Range {
    int first, last;
};
// Codes that share their text with another code, which encoding prefers. The ranges may span
// values that are no valid code, since only results of ValidCodes and of encoding are looked up.
constexpr Range kNonPreferred[] = {
    {0x8790, 0x8792}, {0x8795, 0x8797}, {0x879A, 0x879C},
    {0xED40, 0xEEFC}, {0xFA4A, 0xFA54}, {0xFA58, 0xFA5B},
};

bool IsNonPreferred(std::string_view code) {
    if (code.size() != 2) return false;
    // The casts matter where char is signed: ED would otherwise turn negative and match no range.
    const int value = static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1]);
    for (const Range& r : kNonPreferred)
        if (value >= r.first && value <= r.last) return true;
    return false;
}

TEST(RoundTrip, BytesToTextToBytesChangesOnlyNonPreferredDuplicates) {
    for (const std::string& code : ValidCodes()) {
        SCOPED_TRACE(test::Hex(code));
        const std::u16string text = ToUtf16(code);
        const FromUtf16Result back = FromUtf16(text);
        ASSERT_EQ(back.unmappable, 0u);
        // The two branches pin the list from both sides: a duplicate missing from it fails here,
        // and a code listed needlessly fails below.
        if (!IsNonPreferred(code)) {
            EXPECT_EQ(back.bytes, code);
        } else {
            EXPECT_NE(back.bytes, code);
            // The replacement must itself be a preferred code, so a second round trip changes
            // nothing more.
            EXPECT_FALSE(IsNonPreferred(back.bytes));
            EXPECT_EQ(ToUtf16(back.bytes), text);
        }
    }
}

TEST(RoundTrip, MixedText) {
    // 日本語、ｶﾅ and ASCII with a backslash, ①, a user-defined character and an IBM extension.
    const std::string bytes = "\x93\xfa\x96\x7b\x8c\xea\x81\x41\xb6\xc5 C:\\tmp \x87\x40\xf0\x40\xfa\x5c";
    const std::u16string text = ToUtf16(bytes);
    EXPECT_EQ(text, u"日本語、ｶﾅ C:\\tmp ①\uE000纊");
    const FromUtf16Result back = FromUtf16(text);
    EXPECT_EQ(back.bytes, bytes);
    EXPECT_EQ(back.unmappable, 0u);
}

} // namespace
} // namespace cp932
