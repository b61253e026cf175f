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
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i < s.size()) {
                ASSERT_EQ(ByteTypeAt(s, i), types[i]) << i;
                const size_t start = types[i] == ByteType::Trail ? i - 1 : i;
                ASSERT_EQ(CharStartAt(s, i), start) << i;
                ASSERT_EQ(CharAt(s, i), s.substr(start, types[start] == ByteType::Lead ? 2 : 1)) << i;
            }
            if (i == s.size() || types[i] != ByteType::Trail) {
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

// A run of lead-range bytes is read in pairs from its start, however long it is.
TEST(ByteClass, LongLeadRunAlternates) {
    const std::string s = std::string(1001, '\x81') + "A";
    for (size_t i : {size_t{0}, size_t{1}, size_t{998}, size_t{999}})
        EXPECT_EQ(ByteTypeAt(s, i), i % 2 ? ByteType::Trail : ByteType::Lead) << i;
    EXPECT_EQ(ByteTypeAt(s, 1000), ByteType::Lead); // pairs with the final "A"
    EXPECT_EQ(ByteTypeAt(s, 1001), ByteType::Trail);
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
