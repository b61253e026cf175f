// The UTF-8 check that tells UTF-8 files from code page ones, and the conversions a UTF-8 file
// goes through: to the code page for editing (only characters that come back as themselves) and
// back to UTF-8 on saving.
#include "cp932/Utf8.h"
#include "cp932/Convert.h"

#include "Reference.h"

#include <gtest/gtest.h>

#include <random>

namespace cp932 {
namespace {

// Packs the bits without checking the value, so a surrogate such as 0xD800 gives an ill-formed
// three-byte sequence; the random test counts on that. U+301C becomes E3 80 9C: 3 from the top
// four bits, then 0 and 0x1C in six bits each.
std::string Utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | c >> 6);
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | c >> 18);
        s += char(0x80 | (c >> 12 & 0x3F));
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// multiByte is expected to be true as soon as a byte outside ASCII occurs, even in ill-formed
// text: a lone 0x80 after 'a' gives wellFormed false and multiByte true.
TEST(Utf8Check, WellFormed) {
    struct Case {
        const char* name;
        std::string_view bytes;
        bool wellFormed;
        bool multiByte;
    };
    const Case cases[] = {
        {"empty", "", true, false},
        {"ascii", "plain text\r\n", true, false},
        {"two bytes", "caf\xC3\xA9", true, true},
        {"three bytes", "\xE6\x97\xA5\xE6\x9C\xAC", true, true},
        {"four bytes", "\xF0\x9F\x98\x80", true, true},
        {"byte order mark", "\xEF\xBB\xBF", true, true},
        {"last code point", "\xF4\x8F\xBF\xBF", true, true},
        {"U+FFFF", "\xEF\xBF\xBF", true, true},
        {"lone continuation", "a\x80", false, true},
        {"C0 overlong", "\xC0\xAF", false, true},
        {"C1 overlong", "\xC1\xBF", false, true},
        {"E0 overlong", "\xE0\x9F\xBF", false, true},
        {"surrogate", "\xED\xA0\x80", false, true},
        {"F0 overlong", "\xF0\x8F\xBF\xBF", false, true},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, true},
        {"F5", "\xF5\x80\x80\x80", false, true},
        {"FF", "\xFF", false, true},
        {"cut off at the end", "\xE6\x97", false, true},
        {"ASCII inside a sequence",
         "\xE6\x97"
         "A",
         false, true},
        {"code page text", "\x93\xfa\x96\x7b", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // However the bytes are cut into blocks, the answer is the same.
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            TUtf8Check check;
            // A cut at 0 or at the end makes one of the two blocks empty, and a cut inside a
            // sequence makes the check carry its state from one Feed to the next.
            check.Feed(c.bytes.substr(0, cut));
            check.Feed(c.bytes.substr(cut));
            // A sequence still open becomes an error just when no more bytes follow, so IllFormed
            // is read after Finish; the row with E6 97 alone depends on this.
            check.Finish();
            EXPECT_EQ(!check.IllFormed(), c.wellFormed) << cut;
        }
        // Converting checks the same, and says whether anything but ASCII was met.
        const FromUtf8FileResult r = FromUtf8File(c.bytes);
        EXPECT_EQ(r.illFormed == 0, c.wellFormed);
        EXPECT_EQ(r.multiByte, c.multiByte);
    }
}

// The check and the conversion against a decoder written from the definition, on random bytes
// that are mostly ASCII and UTF-8 sequences, cut into random blocks.
TEST(Utf8Check, AgreesWithTheDefinitionOnRandomBytes) {
    auto reference = [](std::string_view s) {
        for (size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            // 0 marks a byte that can't start a sequence: continuations 80 to BF, C0 and C1, whose
            // sequences would be overlong, and F5 to FF, which would pass U+10FFFF.
            const size_t len = b < 0x80                 ? 1
                               : b >= 0xC2 && b <= 0xDF ? 2
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
            if (len == 0 || i + len > s.size()) return false;
            // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for
            // three and 0x07 for four. For one byte it would be 0x3F and lose bit 6, so that byte
            // is taken whole.
            char32_t c = len == 1 ? b : b & (0x7F >> len);
            for (size_t k = 1; k < len; ++k) {
                const auto t = static_cast<unsigned char>(s[i + k]);
                if ((t & 0xC0) != 0x80) return false;
                c = c << 6 | (t & 0x3F);
            }
            // Indexed by length, the least value that needs that many bytes. E0 9F BF decodes to
            // 0x7FF, below 0x800, and is overlong; F4 90 80 80 decodes to 0x110000 and fails the
            // upper limit.
            const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (c < least[len] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return false;
            i += len;
        }
        return true;
    };
    std::mt19937 rng(19);
    for (int round = 0; round < 20000; ++round) {
        std::string s;
        const int parts = int(rng() % 12);
        for (int p = 0; p < parts; ++p) {
            switch (rng() % 4) {
            case 0:
                s += char(rng() % 0x80);
                break;
            case 1:
                s += Utf8Of(char32_t(rng() % 0x110000));
                break; // may be a surrogate: ill-formed
            case 2:
                // Keeps 0 to 3 bytes, which cuts a four-byte sequence short but may leave a
                // shorter one whole, so the verdict is left to the reference.
                s += Utf8Of(char32_t(rng() % 0x110000)).substr(0, rng() % 4);
                break;
            default:
                s += char(rng() % 256);
                break;
            }
        }
        TUtf8Check check;
        for (size_t i = 0; i < s.size();) {
            // Blocks hold 1 to 4 bytes, so i always advances. The explicit size_t is there because
            // rng() may return another type and std::min wants both arguments alike.
            const size_t n = std::min<size_t>(s.size() - i, 1 + rng() % 4);
            check.Feed(std::string_view(s).substr(i, n));
            i += n;
        }
        check.Finish();
        ASSERT_EQ(!check.IllFormed(), reference(s)) << test::Hex(s);
        // The conversion, which decides for whole files, finds the same.
        ASSERT_EQ(FromUtf8File(s).illFormed == 0, reference(s)) << test::Hex(s);
    }
}

// The index is a byte offset: 1 steps over the 'a'. A sequence cut short and an encoded surrogate
// both come back as U+FFFD.
TEST(Utf8Check, CharAt) {
    EXPECT_EQ(Utf8CharAt("a\xE3\x80\x9C", 1), U'\u301C');
    EXPECT_EQ(Utf8CharAt("\xF0\x9F\x98\x80", 0), U'\U0001F600');
    EXPECT_EQ(Utf8CharAt("x", 0), U'x');
    EXPECT_EQ(Utf8CharAt("\xE3\x80", 0), U'\uFFFD');
    EXPECT_EQ(Utf8CharAt("\xED\xA0\x80", 0), U'\uFFFD');
}

// FromUtf8 goes through a table of its own; it must convert exactly what FromUtf16 converts, and
// only what comes back as itself, for every code point.
TEST(Utf8Convert, EveryCodePointConvertsOnlyWhenItComesBackAsItself) {
    size_t converted = 0;
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        // Surrogates are no characters by themselves and have no well-formed UTF-8, so there is
        // nothing to compare.
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const std::string utf8 = Utf8Of(cp);
        const FromUtf16Result r = FromUtf8(utf8);
        std::u16string utf16;
        if (cp < 0x10000) {
            utf16 = std::u16string(1, char16_t(cp));
        } else {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower
            // ten bits, 0x200, give DE00.
            utf16 += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            utf16 += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        const FromUtf16Result icu = FromUtf16(utf16);
        ASSERT_EQ(r.bytes, icu.bytes) << std::hex << uint32_t(cp);
        ASSERT_EQ(r.unmappable, icu.unmappable) << std::hex << uint32_t(cp);
        // The text is a single character, so FirstUnmappableUtf8 has two possible answers: npos
        // when it converts, or 0, its own offset, when it doesn't.
        if (r.unmappable == 0) {
            ++converted;
            const ToUtf8Result back = ToUtf8Strict(r.bytes);
            ASSERT_EQ(back.text, utf8) << std::hex << uint32_t(cp);
            ASSERT_EQ(back.undecodable, 0u);
            ASSERT_EQ(FirstUnmappableUtf8(utf8), std::string_view::npos);
        } else {
            ASSERT_EQ(FirstUnmappableUtf8(utf8), 0u) << std::hex << uint32_t(cp);
        }
    }
    // Without this lower bound the test would pass even if both conversions refused everything.
    EXPECT_GT(converted, 7000u); // ASCII, kana, kanji, symbols, the user-defined area
}

TEST(Utf8Convert, OneWayMappingsAndBadSequencesAreLeftOut) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view bytes;
        size_t unmappable;
        // A byte offset into the UTF-8 text, while unmappable counts characters: in the first row
        // four characters of three bytes precede the wave dash, so first is 12 and unmappable is
        // 1.
        size_t first;
    };
    constexpr size_t none = std::string_view::npos;
    const Case cases[] = {
        {"Japanese", "日本語、〜ではない～",
         "\x93\xfa\x96\x7b\x8c\xea\x81\x41\x82\xc5\x82\xcd\x82\xc8\x82\xa2\x81\x60", 1, 12},
        {"full-width tilde", "～", "\x81\x60", 0, none},
        {"wave dash", "a〜", "a", 1, 1},
        {"yen and not signs", "¥¬", "", 2, 0},
        {"emoji", "x😀y", "xy", 1, 1},
        {"half-width kana", "ｱﾝ", "\xb1\xdd", 0, none},
        {"user-defined area", "\xEE\x80\x80", "\xf0\x40", 0, none},
        {"ill-formed", "ab\xC3", "ab", 1, 2},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "a",
         "a", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FromUtf16Result r = FromUtf8(c.text);
        EXPECT_EQ(test::Hex(r.bytes), test::Hex(c.bytes));
        EXPECT_EQ(r.unmappable, c.unmappable);
        EXPECT_EQ(FirstUnmappableUtf8(c.text), c.first);
    }
}

// A pair without a character counts once and both its bytes go, as in 85 40, while a stray lead
// goes alone: 82 0D keeps its line end.
TEST(Utf8Convert, ToUtf8StrictLeavesOutBytesThatAreNoCharacter) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::string_view text;
        size_t undecodable;
    };
    const Case cases[] = {
        {"text", "\x93\xfa\x96\x7b\r\nA\xb1", "日本\r\nAｱ", 0},
        {"control bytes", "\x01\x0b\x1a\x7f", "\x01\x0b\x1a\x7f", 0},
        {"lone lead at the end", "A\x81", "A", 1},
        {"lead before a line end", "\x82\r", "\r", 1},
        {"unassigned pair", "\x85\x40Z", "Z", 1},
        {"bytes outside", "\x80\xa0\xfd\xfe\xff", "", 5},
        {"duplicate code", "\xed\x40", "纊", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToUtf8Result r = ToUtf8Strict(c.bytes);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.undecodable, c.undecodable);
    }
}

// Any bytes: what ToUtf8Strict writes converts back to the same characters, and it leaves out
// exactly the characters ToUtf16 replaces.
TEST(Utf8Convert, ArbitraryBytesSurviveBothWays) {
    std::mt19937 rng(932);
    for (int round = 0; round < 3000; ++round) {
        const std::string s = test::RandomBytes(rng, rng() % 60);
        SCOPED_TRACE(test::Hex(s));
        const ToUtf8Result u = ToUtf8Strict(s);
        TUtf8Check check;
        check.Feed(u.text);
        check.Finish();
        ASSERT_FALSE(check.IllFormed());
        const FromUtf16Result back = FromUtf8(u.text);
        ASSERT_EQ(back.unmappable, 0u);
        // Compared with u.text, not with s, because s may hold bytes that ToUtf8Strict left out.
        ASSERT_EQ(ToUtf8Strict(back.bytes).text, u.text);
        // Holds what ToUtf16 makes of s without the replacement characters, which stand for the
        // bytes missing from u.text. Equality below shows that both conversions reject the same
        // characters.
        std::u16string valid;
        for (char16_t c : ToUtf16(s))
            if (c != u'\uFFFD') valid += c;
        ASSERT_EQ(ToUtf16(back.bytes), valid);
    }
}

} // namespace
} // namespace cp932
