// Every single byte and every byte pair: the byte classes and ToUtf16 against ICU itself.
#include "cp932/ByteClass.h"
#include "cp932/Convert.h"

#include "IcuReference.h"
#include "Reference.h"

#include <gtest/gtest.h>

namespace cp932 {
namespace {

constexpr char16_t kBad = u'\uFFFD';

void ExpectNoMismatches(const std::vector<std::string>& mismatches) {
    std::string shown;
    for (size_t i = 0; i < mismatches.size() && i < 10; ++i)
        shown += mismatches[i] + "\n";
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches, first ones:\n" << shown;
}

TEST(CodePageTable, SingleBytes) {
    test::IcuDecoder icu;
    std::vector<std::string> mismatches;
    for (int b = 0; b < 256; ++b) {
        const std::string s(1, static_cast<char>(b));
        const std::optional<std::u16string> reference = icu.Decode(s);
        std::u16string expected;
        if (IsLeadByte(b)) {
            if (reference) mismatches.push_back("ICU decodes lone lead " + test::Hex(s));
            expected = std::u16string(1, kBad);
        } else if (b < 0x80) {
            expected = std::u16string(1, static_cast<char16_t>(b)); // plain ASCII, unlike ICU's 1A/1C/7F
        } else {
            expected = reference ? *reference : std::u16string(1, kBad);
        }
        if (ToUtf16(s) != expected || expected.size() != 1) mismatches.push_back(test::Hex(s));
    }
    ExpectNoMismatches(mismatches);
}

// The byte classes split "L x" as one character exactly when ICU takes both bytes as one unit
// (a decoded character, or one substitution for the pair), and ToUtf16 decodes it as ICU does.
TEST(CodePageTable, BytePairs) {
    test::IcuDecoder icu;
    std::vector<std::string> mismatches;
    for (int code = 0; code < 0x10000; ++code) {
        const std::string s = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::vector<size_t> units = icu.UnitStarts(s);
        const bool icuPair = units == std::vector<size_t>{0};
        if (!icuPair && units != std::vector<size_t>{0, 1})
            mismatches.push_back("ICU split of " + test::Hex(s));

        const bool pair = CharLenAt(s, 0) == 2;
        const bool classesAgree =
            pair ? ByteTypeAt(s, 0) == ByteType::Lead && ByteTypeAt(s, 1) == ByteType::Trail &&
                       CharStartAt(s, 1) == 0 && CharAt(s, 1) == s
                 : ByteTypeAt(s, 0) == ByteType::Single && ByteTypeAt(s, 1) == ByteType::Single &&
                       CharStartAt(s, 1) == 1 && CharAt(s, 0) == s.substr(0, 1);
        if (pair != icuPair || !classesAgree || pair != (IsLeadByte(code >> 8) && IsTrailRange(code & 0xFF)))
            mismatches.push_back("classes of " + test::Hex(s));

        std::u16string expected;
        if (pair) {
            const std::optional<std::u16string> reference = icu.Decode(s);
            // Would be lost: ToUtf16 keeps one unit per double-byte code.
            if (reference && reference->size() != 1)
                mismatches.push_back("ICU decodes to several units: " + test::Hex(s));
            expected = reference ? *reference : std::u16string(2, kBad);
        } else {
            expected = ToUtf16(s.substr(0, 1)) + ToUtf16(s.substr(1));
        }
        if (ToUtf16(s) != expected) mismatches.push_back(test::Hex(s));
    }
    ExpectNoMismatches(mismatches);
}

} // namespace
} // namespace cp932
