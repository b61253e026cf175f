// Decoding of known and bad bytes, and encoding that leaves out and counts what cannot be held.
#include "cp932/Convert.h"
#include "cp932/ByteClass.h"

#include "Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace cp932 {
namespace {

TEST(Convert, ToUtf16) {
    struct Case {
        std::string_view bytes;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"", u""},
        {"abc\\~", u"abc\\~"},
        {"\x1a\x1c\x7f", u"\x1a\x1c\x7f"},
        {"\x95\x5c\x83\x6a", u"表ニ"},
        {"\xb1\xdf", u"ｱﾟ"},
        {"\x81\x60\x81\x5c", u"～―"},
        {"\x87\x40\xfa\x40\xf9\xfc", u"①ⅰ\uE757"},
        // Bad bytes: one U+FFFD each. An unassigned pair gives two; a lead before a byte outside
        // the trail range gives one, and that byte decodes on its own.
        {"\x80\xa0\xfd\xfe\xff", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x85\x40", u"\uFFFD\uFFFD"},
        {"\x81\nA", u"\uFFFD\nA"},
        {"x\x82\r\x82\t", u"x\uFFFD\r\uFFFD\t"},
        {"\x81\x7f\x81\x81", u"\uFFFD\x7f＝"},
        {"A\x81", u"A\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf16(c.bytes), c.text) << test::Hex(c.bytes);
}

TEST(Convert, ToUtf8) {
    EXPECT_EQ(ToUtf8("\x93\xfa\x96\x7bZ"), "日本Z");
    EXPECT_EQ(ToUtf8("\x81"), "\xEF\xBF\xBD");
}

// Drawing converts one character at a time; that has to give the same text as the whole string.
TEST(Convert, ArbitraryBytesDecodeCharacterByCharacter) {
    std::mt19937 rng(31);
    for (int round = 0; round < 2000; ++round) {
        const std::string s = test::RandomBytes(rng, rng() % 40);
        SCOPED_TRACE(test::Hex(s));
        const std::u16string text = ToUtf16(s);
        std::u16string pieces;
        for (size_t i = 0; i < s.size(); i += CharLenAt(s, i))
            pieces += ToUtf16(CharAt(s, i));
        ASSERT_EQ(text, pieces);

        // Everything that decodes is held by the code page; only the replacements are left out.
        const auto bad = static_cast<size_t>(std::count(text.begin(), text.end(), u'\uFFFD'));
        ASSERT_EQ(FromUtf16(text).unmappable, bad);
        ASSERT_EQ(FromUtf8(ToUtf8(s)).unmappable, bad);
    }
}

TEST(Convert, FromUtf16LeavesOutAndCountsUnmappable) {
    struct Case {
        std::u16string_view text;
        std::string_view bytes;
        size_t unmappable;
    };
    const Case cases[] = {
        {u"日本", "\x93\xfa\x96\x7b", 0},
        {u"\x1a\x1c\x7f", "\x1a\x1c\x7f", 0},
        {u"é", "", 1},
        {u"表é表", "\x95\x5c\x95\x5c", 1},
        {u"a😀b", "ab", 1},
        {u"x\xD800y", "xy", 1},
        {u"\xDC00z", "z", 1},
        {u"x\xD800", "x", 1},
        {u"\xD83D\xD83D\xDE00", "", 2},
        {u"表\xDE00表", "\x95\x5c\x95\x5c", 1},
        {u"¥〜", "", 2}, // ICU has one-way fallbacks to 0x5C and 0x8160; not taken
        {u"\uFFFD", "", 1},
    };
    for (const Case& c : cases) {
        const FromUtf16Result r = FromUtf16(c.text);
        EXPECT_EQ(r.bytes, c.bytes) << test::Hex(r.bytes);
        EXPECT_EQ(r.unmappable, c.unmappable) << test::Hex(c.bytes);
    }
}

TEST(Convert, FromUtf8) {
    struct Case {
        std::string_view text;
        std::string_view bytes;
        size_t unmappable;
    };
    const Case cases[] = {
        {"日本Z", "\x93\xfa\x96\x7bZ", 0},
        {"é😀", "", 2},
        {"\xffZ", "Z", 1},
        {"A\xe3\x81", "A", 1}, // cut-off sequence
    };
    for (const Case& c : cases) {
        const FromUtf16Result r = FromUtf8(c.text);
        EXPECT_EQ(r.bytes, c.bytes) << test::Hex(c.text);
        EXPECT_EQ(r.unmappable, c.unmappable) << test::Hex(c.text);
    }
}

// Long runs reach ICU in pieces; surrogate pairs cut between pieces must still be seen whole.
TEST(Convert, LongRunWithSurrogatePairs) {
    std::u16string text;
    std::string expected;
    for (int i = 0; i < 40000; ++i) {
        text += u"日😀";
        expected += "\x93\xfa";
    }
    text += u'\xD800';
    const FromUtf16Result r = FromUtf16(text);
    EXPECT_EQ(r.unmappable, 40001u);
    EXPECT_EQ(r.bytes, expected);
}

TEST(Convert, ThreadsDoNotShareCounts) {
    auto work = [](size_t* failures) {
        for (int i = 0; i < 500; ++i) {
            const FromUtf16Result r = FromUtf16(u"表😀表😀é");
            *failures += r.unmappable != 3 || r.bytes != "\x95\x5c\x95\x5c";
        }
    };
    size_t failures[4] = {};
    std::vector<std::thread> threads;
    for (size_t& f : failures)
        threads.emplace_back(work, &f);
    for (std::thread& t : threads)
        t.join();
    for (size_t f : failures)
        EXPECT_EQ(f, 0u);
}

} // namespace
} // namespace cp932
