// Character-aware search and ASCII case mapping, checked against a byte-by-byte reference.
#include "cp932/Search.h"

#include "Reference.h"

#include <gtest/gtest.h>

namespace cp932 {
namespace {

// The literal ranges make the answer independent of the locale, and bytes from 0x80 up fall
// outside both of them whether char is signed or not.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Tries every position: a match starts and ends on character boundaries of the hay.
size_t NaiveFind(std::string_view hay, std::string_view needle, size_t from, bool ignoreCase) {
    // The whole hay is classified, not just the part after `from`, because a byte's type depends
    // on the bytes before it: 0x5C is a trail in 95 5C but a character of its own in 81 81 5C.
    const std::vector<ByteType> h = test::ForwardTypes(hay);
    const std::vector<ByteType> n = test::ForwardTypes(needle);
    // The end of the hay is tested first because h has no entry for that index.
    auto boundary = [&](size_t i) { return i == hay.size() || h[i] != ByteType::Trail; };
    // Adding the needle's length instead of subtracting it keeps a needle longer than the hay from
    // wrapping around. With hay "AA" and from 3, 3 + 1 > 2 and the loop body never runs.
    for (size_t p = from; p + needle.size() <= hay.size(); ++p) {
        // The end test rejects 83 in 83 41, since offset 1 is a trail. For an empty needle both
        // tests look at the same place: in 95 5C from 1, offset 1 is skipped and 2 is returned.
        if (!boundary(p) || !boundary(p + needle.size())) continue;
        bool equal = true;
        for (size_t k = 0; k < needle.size() && equal; ++k) {
            const char a = hay[p + k], b = needle[k];
            // Without the type checks ニ (83 6A) and カ (83 4A) would compare equal, as their trail
            // bytes are 'j' and 'J'.
            const bool fold = ignoreCase && h[p + k] == ByteType::Single && n[k] == ByteType::Single &&
                              IsAsciiLetter(a) && IsAsciiLetter(b);
            equal = fold ? Lower(a) == Lower(b) : a == b;
        }
        if (equal) return p;
    }
    return npos;
}

struct FindCase {
    const char* name;
    std::string_view hay, needle;
    size_t from, expected;
};

TEST(Search, Find) {
    const FindCase cases[] = {
        {"trail of 表", "\x95\x5c", "\x5c", 0, npos},
        {"trail of ア", "\x83\x41", "A", 0, npos},
        {"A after ア", "\x83\x41\x41", "A", 0, 2},
        {"0x81 0x81 is one character", "\x81\x81\x5c", "\x81\x5c", 0, npos},
        {"odd lead run", "\x81\x81\x81\x5c", "\x81\x5c", 0, 2},
        {"across two characters", "\x95\x5c\x95\x5c", "\x5c\x95", 0, npos},
        {"would end inside ア", "\x83\x41", "\x83", 0, npos},
        {"lone lead at the end", "A\x83", "\x83", 0, 1},
        {"TAB after a stray lead", "\x82\t", "\t", 0, 1},
        {"CR after a stray lead", "x\x82\r", "\r", 0, 2},
        {"stray lead before CR", "\x83\r\x83\x41", "\x83", 0, 0},
        {"stray lead, only the paired one left", "\x83\r\x83\x41", "\x83", 1, npos},
        {"needle ending in a lead, then 0x7F", "\x81\x81\x81\x7f", "\x81", 0, 2},
        {"0x7F after a pair", "\x81\x81\x7f", "\x81\x7f", 0, npos},
        {"from", "AA", "A", 1, 1},
        {"from past the end", "AA", "A", 3, npos},
        {"empty needle inside a character", "\x95\x5c", "", 1, 2},
        {"empty needle", "abc", "", 1, 1},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(Find(c.hay, c.needle, c.from), c.expected) << c.name;
        // Contains takes no start offset, so rows that begin later have no counterpart for it.
        if (c.from == 0) {
            EXPECT_EQ(Contains(c.hay, c.needle), c.expected != npos) << c.name;
        }
    }
}

TEST(Search, FindIgnoreCase) {
    const FindCase cases[] = {
        {"letters", "Hello World", "wORLD", 0, 6},
        {"ニ ends in 'j'", "\x83\x6a", "J", 0, npos},
        {"trail bytes compare exactly: ニ is not カ", "\x83\x6a", "\x83\x4a", 0, npos},
        {"J after ニ", "\x83\x6aJ", "j", 0, 2},
        {"letter before ニ", "x\x83\x6a", "X\x83\x6a", 0, 0},
        {"starts on the trail of ニ", "\x83\x6ax", "jX", 0, npos},
        {"TAB after a stray lead", "\x82\tA", "\ta", 0, 1},
        {"needle ending in a stray lead", "\x83\rA\x83\x41", "a\x83", 0, npos},
        {"needle ending in a stray lead before CR", "A\x83\rA\x83", "a\x83", 0, 0},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(FindIgnoreCase(c.hay, c.needle, c.from), c.expected) << c.name;
}

TEST(Search, AgreesWithNaiveReferenceOnRandomStrings) {
    std::mt19937 rng(5932);
    for (int round = 0; round < 20000; ++round) {
        const std::string hay = test::RandomBytes(rng, rng() % 40);
        std::string needle;
        if (rng() % 2 && !hay.empty()) { // a piece of the hay, often starting on a trail byte
            const size_t at = rng() % hay.size();
            needle = hay.substr(at, 1 + rng() % 4);
        } else {
            needle = test::RandomBytes(rng, rng() % 4);
        }
        // About half of the needles are recased, so that pieces of the hay turn up which differ
        // from it in case alone.
        if (rng() % 2) needle = rng() % 2 ? ToUpperAnsi(needle) : ToLowerAnsi(needle);
        // Ranges from 0 to one past the hay's end, where even an empty needle must not be found.
        const size_t from = rng() % (hay.size() + 2);
        SCOPED_TRACE(test::Hex(hay) + " / " + test::Hex(needle) + " from " + std::to_string(from));
        ASSERT_EQ(Find(hay, needle, from), NaiveFind(hay, needle, from, false));
        ASSERT_EQ(FindIgnoreCase(hay, needle, from), NaiveFind(hay, needle, from, true));
    }
}

// Whole-document search walks candidates forward; each must be judged right however long the
// lead-range run before it.
TEST(Search, CandidatesInsideLongLeadRuns) {
    std::string hay;
    for (int i = 0; i < 500; ++i)
        hay += "\x81\x81";
    const std::string odd = "A" + hay; // shifts every pair by one
    for (const std::string& h : {hay, odd}) {
        std::vector<size_t> got, want;
        // Stepping by one instead of two puts the next start inside the character just found, so
        // the search has to pass over that trail byte.
        for (size_t p = Find(h, "\x81\x81"); p != npos; p = Find(h, "\x81\x81", p + 1))
            got.push_back(p);
        // The 1000-byte string has its pairs at even offsets, the 1001-byte one at odd offsets
        // from 1 on; both give 500 matches.
        for (size_t p = h.size() % 2; p + 2 <= h.size(); p += 2)
            want.push_back(p);
        EXPECT_EQ(got, want);
    }
}

TEST(Search, AnsiCase) {
    struct Case {
        std::string_view in, upper, lower;
    };
    const Case cases[] = {
        {"abcXYZ", "ABCXYZ", "abcxyz"},       {"n\x83\x6an", "N\x83\x6aN", "n\x83\x6an"}, // ニ keeps its 'j'
        {"\x83\x4a", "\x83\x4a", "\x83\x4a"},                                             // カ keeps its 'J'
        {"\xb1z", "\xb1Z", "\xb1z"}, // half-width ｱ is a character of its own
        {"a\x83", "A\x83", "a\x83"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUpperAnsi(std::string(c.in)), c.upper) << test::Hex(c.in);
        EXPECT_EQ(ToLowerAnsi(std::string(c.in)), c.lower) << test::Hex(c.in);
    }
}

} // namespace
} // namespace cp932
