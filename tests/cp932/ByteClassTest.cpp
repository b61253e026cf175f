// Byte classes against a forward scan from the string start.
#include "cp932/ByteClass.h"

#include "Reference.h"

#include <gtest/gtest.h>

namespace cp932 {
namespace {

using test::ForwardTypes;

TEST(ByteClass, AgreesWithForwardScanOnRandomStrings) {
    std::mt19937 rng(932);
    for (int round = 0; round < 3000; ++round) {
        const std::string s = test::RandomBytes(rng, rng() % 48);
        const std::vector<ByteType> types = ForwardTypes(s);
        SCOPED_TRACE(test::Hex(s));
        size_t floor = 0; // a character start at or before i, moved forward as search loops move it
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i < s.size()) {
                ASSERT_EQ(ByteTypeAt(s, i), types[i]) << i;
                ASSERT_EQ(IsTrailByte(s, i, floor), types[i] == ByteType::Trail) << i << " floor " << floor;
                const size_t start = types[i] == ByteType::Trail ? i - 1 : i;
                ASSERT_EQ(CharStartAt(s, i), start) << i;
                ASSERT_EQ(CharAt(s, i), s.substr(start, types[start] == ByteType::Lead ? 2 : 1)) << i;
            }
            if (i == s.size() || types[i] != ByteType::Trail) {
                if (rng() % 3 == 0) floor = i;
                const size_t prev = i == 0 ? 0 : types[i - 1] == ByteType::Trail ? i - 2 : i - 1;
                ASSERT_EQ(CharBefore(s, i), s.substr(prev, i - prev)) << i;
                ASSERT_EQ(CharLenAt(s, i), size_t(i == s.size()                ? 0
                                                  : types[i] == ByteType::Lead ? 2
                                                                               : 1))
                    << i;
            }
        }
    }
}

// How a string splits into characters, written as their lengths.
std::vector<size_t> Split(std::string_view s) {
    std::vector<size_t> lengths;
    for (size_t i = 0; i < s.size(); i += lengths.back())
        lengths.push_back(CharLenAt(s, i));
    return lengths;
}

// A lead byte pairs only with a trail-range byte; before anything else it stands alone and the
// next byte is a character of its own, so no control byte is ever swallowed.
TEST(ByteClass, LeadPairsOnlyWithTrailRange) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::vector<size_t> split;
    };
    const Case cases[] = {
        {"CR after a stray lead stays a paragraph end", "x\x82\r", {1, 1, 1}},
        {"TAB", "\x82\t", {1, 1}},
        {"LF", "\x81\n", {1, 1}},
        {"NUL", std::string_view("\x81\0", 2), {1, 1}},
        {"0x0B tab filler", "\x81\x0b", {1, 1}},
        {"0x01 mark", "\xfc\x01", {1, 1}},
        {"just below the trail range", "\x81\x3f", {1, 1}},
        {"the gap at 0x7F", "\x9f\x7f", {1, 1}},
        {"above the trail range", "\xe0\xfd", {1, 1}},
        {"lowest trail", "\x81\x40", {2}},
        {"trail 0x7E", "\x81\x7e", {2}},
        {"trail 0x80", "\xe0\x80", {2}},
        {"highest trail", "\xfc\xfc", {2}},
        {"lone lead, then a pair", "\x83\r\x83\x41", {1, 1, 2}},
        {"lead run ending before a CR", "\x81\x81\x81\r", {2, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.bytes), c.split) << c.name;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(ByteTypeAt(c.bytes, i), ForwardTypes(c.bytes)[i]) << c.name << " at " << i;
    }

    const std::string_view cr = "x\x82\r";
    EXPECT_EQ(CharAt(cr, 2), "\r");
    EXPECT_EQ(CharBefore(cr, 3), "\r");
    EXPECT_EQ(CharBefore(cr, 2), "\x82");
    EXPECT_EQ(ByteTypeAt("\x82\t", 1), ByteType::Single);
    EXPECT_EQ(CharAt("\x82\t", 1), "\t");
}

// A run of lead-range bytes is read in pairs from its start, however long it is.
TEST(ByteClass, LongLeadRunAlternates) {
    for (const char* end : {"A", "\r"}) {
        const std::string s = std::string(1001, '\x81') + end;
        const bool pairsWithEnd = *end == 'A';
        SCOPED_TRACE(test::Hex(end));
        for (size_t i : {size_t{0}, size_t{1}, size_t{998}, size_t{999}})
            EXPECT_EQ(ByteTypeAt(s, i), i % 2 ? ByteType::Trail : ByteType::Lead) << i;
        EXPECT_EQ(ByteTypeAt(s, 1000), pairsWithEnd ? ByteType::Lead : ByteType::Single);
        EXPECT_EQ(ByteTypeAt(s, 1001), pairsWithEnd ? ByteType::Trail : ByteType::Single);
        EXPECT_EQ(CharStartAt(s, 1001), pairsWithEnd ? 1000u : 1001u);
    }
}

TEST(ByteClass, LoneLeadAtEndIsOneSingleCharacter) {
    const std::string_view s = "A\x95\x5c\x83";
    EXPECT_EQ(ByteTypeAt(s, 3), ByteType::Single);
    EXPECT_EQ(CharLenAt(s, 3), 1u);
    EXPECT_EQ(CharAt(s, 3), "\x83");
    EXPECT_EQ(CharBefore(s, 4), "\x83");
    EXPECT_EQ(CharBefore(s, 3), "\x95\x5c");
    EXPECT_EQ(CharLenAt(s, 4), 0u);
    EXPECT_EQ(CharAt(s, 4), "");
}

} // namespace
} // namespace cp932
