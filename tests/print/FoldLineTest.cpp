// Folding a line into rows at a column width, on a fixed pitch of 10 pixels a half-width character.
#include "PrintLayoutFakes.h"

#include <print/layout/FoldLine.h>

#include <gtest/gtest.h>

#include <random>

namespace kolm::print::test {

namespace {

// Folds the line at d pixels and cuts it up by the returned byte offsets and lengths, so a case
// can state its rows as plain text. Blanks and stray bytes stay in the rows; nothing is trimmed.
std::vector<std::string> Fold(const std::string& line, double d) {
    TFixedPitch m;
    std::vector<TRowSpan> rows;
    FoldLine(line, m, d, rows);
    std::vector<std::string> out;
    for (const TRowSpan& r : rows)
        out.push_back(line.substr(r.Offset, r.Length));
    return out;
}

using Rows = std::vector<std::string>;

// One line, the width in pixels and the rows expected from it. Joined together, the rows give back
// the line.
struct TFoldCase {
    const char* name;
    std::string line;
    double width;
    Rows rows;
};

} // namespace

TEST(FoldLine, Cases) {
    // Five two-byte characters of code page 932, each 20 pixels wide on this measurer.
    const std::string a = "\x82\xa0", i = "\x82\xa2", u = "\x82\xa4", e = "\x82\xa6", o = "\x82\xa8";
    // At 100 pixels "This is a " fills ten places exactly, so the break falls after its last
    // blank. At 50, two full-width characters take 40 and a third would need 60. Where not even
    // one character fits, a row still takes one, or folding would never end. A lead byte with no
    // valid trail byte counts as a character of one byte.
    const TFoldCase cases[] = {
        {"english wraps at the last blank", "This is a pen", 100, {"This is a ", "pen"}},
        {"exact width is one row", "abcdefghij", 100, {"abcdefghij"}},
        {"one pixel more is folded", "abcdefghijk", 100, {"abcdefghij", "k"}},
        {"one pixel less is folded", "abcdefghij", 99, {"abcdefghi", "j"}},
        {"word longer than the row is cut",
         "abcdefghijklmnopqrstuvwxy",
         100,
         {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"full-width never cut", a + i + u + e + o, 50, {a + i, u + e, o}},
        {"full-width at an odd width", a + i + u + e + o, 30, {a, i, u, e, o}},
        {"character wider than the row", a + i, 15, {a, i}},
        {"row narrower than any character", "abc", 5, {"a", "b", "c"}},
        {"more parts than bytes", a + a, 5, {a, a}},
        {"empty line", "", 100, {""}},
        {"lone lead byte at the end", "abcdefghi\x82", 90, {"abcdefghi", "\x82"}},
        {"lone lead before a control byte",
         "ab\x82\x0d"
         "cd",
         30,
         {"ab\x82", "\x0d"
                    "cd"}},
        {"japanese after a blank wraps at the blank", "ab " + a + i + u, 60, {"ab ", a + i + u}},
        {"blank at the row end stays", "abcd efgh", 50, {"abcd ", "efgh"}},
        {"trail byte that looks like ASCII", a + "\x83\x41" + "\x83\x41", 40, {a + "\x83\x41", "\x83\x41"}},
    };
    for (const TFoldCase& c : cases)
        EXPECT_EQ(Fold(c.line, c.width), c.rows) << c.name;
}

TEST(FoldLine, ClassifyBytes) {
    // One digit per byte: 1 for an ordinary byte, 2 for a blank or tab, 4 and 5 for the lead and
    // trail byte of a pair. The last \x82 has no partner and gets 1.
    EXPECT_EQ(ClassifyBytes("a \x82\xa0\t\x82"), "12452"
                                                 "1");
    // A carriage return cannot be a trail byte, so the lead byte before it stands alone and the
    // control byte is classed like a blank.
    EXPECT_EQ(ClassifyBytes("\x82\x0d"), "12");
    EXPECT_EQ(ClassifyBytes(""), "");
}

// Random bytes and widths: folding ends, the rows cover the line in order, no row splits a
// character, and a row is wider than the column only when it is one character.
TEST(FoldLine, RandomLinesKeepTheirCharacters) {
    std::mt19937 rng(1729);
    TFixedPitch m;
    std::vector<TRowSpan> rows;
    for (int n = 0; n < 3000; ++n) {
        std::string line(rng() % 300, '\0');
        // At least a quarter of the bytes are blanks, so that word wrapping happens; the rest
        // cover all values, broken pairs included.
        for (char& c : line)
            c = char(rng() % 4 == 0 ? ' ' : rng() % 256);
        // Widths run from 0 to 199.5 in half pixels, so some are narrower than any character.
        const double d = double(rng() % 400) / 2.0;
        FoldLine(line, m, d, rows);
        ASSERT_FALSE(rows.empty());
        // The byte offset where the next row must begin. Comparing it with every row rules out
        // gaps, overlaps and rows out of order.
        std::size_t at = 0;
        for (const TRowSpan& r : rows) {
            ASSERT_EQ(r.Offset, at);
            // A row without bytes would mean no progress, so it is allowed only as the single row
            // of an empty line.
            ASSERT_TRUE(r.Length > 0 || line.empty());
            // Each row starts on a character boundary of the line.
            if (at > 0) {
                ASSERT_FALSE(cp932::IsTrailByte(line, at)) << n;
            }
            const std::string_view row = std::string_view(line).substr(r.Offset, r.Length);
            // A row that is too wide must be exactly one character long, because then there was
            // nothing left to break.
            if (TextWidth(m, row) > d) {
                ASSERT_EQ(cp932::CharLenAt(line, at), r.Length) << n;
            }
            at += r.Length;
        }
        ASSERT_EQ(at, line.size());
    }
}

} // namespace kolm::print::test
