// The character, word and occurrence counts: their formulas on small documents, the selection's
// own bytes, characters split over a fold, and the message texts.
#include <app/tools/Count.h>

#include <DocFixture.h>

#include <cp932/ByteClass.h>

#include <gtest/gtest.h>

#include <random>

namespace kolm::app {
namespace {

using test::SetRows;
using test::Sjis;

void Select(TREDaruCore& ed, TPoint from, TPoint to) {
    ed.SelArea().SetAnchorPos(ed.TextPosToCaretPos(from));
    ed.SelArea().SetActivePos(ed.TextPosToCaretPos(to));
    ed.SetCaretPos(ed.TextPosToCaretPos(to));
    ed.UpdateSelState();
}

TEST(FormatThousands, GroupsOfThreeFromTheRight) {
    EXPECT_EQ(FormatThousands(0), "0");
    EXPECT_EQ(FormatThousands(999), "999");
    EXPECT_EQ(FormatThousands(1000), "1,000");
    EXPECT_EQ(FormatThousands(1234567), "1,234,567");
    EXPECT_EQ(FormatThousands(-1234), "-1,234");
    EXPECT_EQ(FormatThousands(INT64_MIN), "-9,223,372,036,854,775,808");
}

struct TCharCase {
    const char* Name;
    std::string Rows;
    TCharCount Expected; // half-width, full-width, total, equivalent
};

class CharCount : public ::testing::TestWithParam<TCharCase> {};

TEST_P(CharCount, OfTheWholeText) {
    TREDaruCore ed;
    SetRows(ed, GetParam().Rows);
    const TCharCount c = CountChars(ed);
    const TCharCount& e = GetParam().Expected;
    EXPECT_EQ(c.HalfWidth, e.HalfWidth);
    EXPECT_EQ(c.FullWidth, e.FullWidth);
    EXPECT_EQ(c.Total, e.Total);
    EXPECT_EQ(c.Equivalent, e.Equivalent);
}

const TCharCase kCharCases[] = {
    {"HiraganaSpaceAndLetters", Sjis("あいう abc\r|"), {4, 3, 7, 10}},
    {"HalfWidthKatakanaAreHalfWidth", "\xB1\xB2\xB3", {3, 0, 3, 3}},
    {"TabsAndLineEndsAreNoCharacters", "a\tb\r|c", {3, 0, 3, 3}},
    // Folded rows join: the lead byte at the end of one row pairs with the next row's first byte.
    {"ACharacterSplitOverAFoldCountsOnce", "x\x82|\xA0y\r|", {2, 1, 3, 4}},
    {"ALoneLeadBeforeALineEndIsACharacterOfItsOwn", "\x82\r|\x82", {2, 0, 2, 2}},
    {"ControlBytesAreHalfWidth", "\x0C\x1B\x01", {3, 0, 3, 3}},
    {"EmptyDocument", "", {0, 0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CharCount, ::testing::ValuesIn(kCharCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CharCount, ASelectionCountsItsOwnBytesTrailingBlanksIncluded) {
    TREDaruCore ed;
    // A word-wrapped paragraph: the first row ends in the space it was folded after.
    SetRows(ed, "hello world |again\r|");
    Select(ed, {0, 0}, {12, 0});
    EXPECT_EQ(CountChars(ed).Equivalent, 12);
    EXPECT_EQ(CountWords(ed), 2);

    // A row selection of the folded paragraph and of its paragraph end.
    ed.SelArea().Collapse();
    ed.SelArea().SetRowAnchor(0);
    ed.SelArea().SetRowActive(1);
    EXPECT_EQ(CountChars(ed).Total, 17);
    EXPECT_EQ(CountChars(ed).Equivalent, 17);
}

TEST(CharCount, ThousandsOfFullWidthCharactersInTheMessage) {
    TREDaruCore ed;
    std::string row = "x";
    for (int i = 0; i < 1234; ++i)
        row += Sjis("漢");
    row += "y\r|";
    SetRows(ed, row);
    Select(ed, {1, 0}, {1 + 2 * 1234, 0});
    EXPECT_EQ(
        CharCountText(CountChars(ed)),
        "半角文字： 0 文字\r\n全角文字： 1,234 文字\r\n単純合計： 1,234 文字\r\n半角換算： 2,468 文字相当");
}

// Reading the rows piece by piece gives what one pass over the whole text gives, whatever the bytes
// and wherever the folds cut them.
TEST(CharCount, PiecesCountAsTheWholeTextOnRandomBytes) {
    std::mt19937 rng(14);
    for (int round = 0; round < 200; ++round) {
        // Rows of any bytes; a CR only ends a row.
        TREDaruCore ed;
        const int rows = 1 + int(rng() % 4);
        for (int r = 0; r < rows; ++r) {
            std::string row;
            for (int i = int(rng() % 20); i > 0; --i) {
                const unsigned pick = rng() % 8;
                const char c = pick == 0 ? ' ' : pick == 1 ? '\t' : char(rng() % 256);
                if (c != '\r') row.push_back(c);
            }
            if (rng() % 2) row.push_back('\r');
            if (r == 0)
                ed.SetRow(0, row);
            else
                ed.AppendRow(row);
        }
        // The document's text: rows with a paragraph end get their LF.
        std::string text;
        for (int r = 0; r < ed.RowCount(); ++r) {
            text += ed.Rows(r);
            if (ed.EndsWithCR(r)) text += '\n';
        }
        std::int64_t chars = 0;
        std::int64_t controls = 0;
        std::int64_t spaces = 0;
        for (std::size_t i = 0; i < text.size(); i += cp932::CharLenAt(text, i)) {
            ++chars;
            controls += text[i] == '\r' || text[i] == '\n' || text[i] == '\t';
        }
        // Words: CR and TAB as spaces, runs of spaces as one, blanks at both ends trimmed.
        for (char& c : text)
            if (c == '\r' || c == '\t') c = ' ';
        std::size_t b = 0;
        std::size_t e = text.size();
        while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
            ++b;
        while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
            --e;
        for (std::size_t i = b; i < e; ++i)
            spaces += text[i] == ' ' && text[i - 1] != ' ';

        SCOPED_TRACE(round);
        const TCharCount c = CountChars(ed);
        EXPECT_EQ(c.Total, chars - controls);
        EXPECT_EQ(c.Equivalent, std::int64_t(text.size()) - controls);
        EXPECT_EQ(c.FullWidth, std::int64_t(text.size()) - chars);
        EXPECT_EQ(CountWords(ed), spaces + 1);
    }
}

struct TWordCase {
    const char* Name;
    const char* Rows;
    std::int64_t Words;
};

class WordCount : public ::testing::TestWithParam<TWordCase> {};

TEST_P(WordCount, OfTheWholeText) {
    TREDaruCore ed;
    SetRows(ed, GetParam().Rows);
    EXPECT_EQ(CountWords(ed), GetParam().Words);
}

const TWordCase kWordCases[] = {
    {"TwoSpacesAndALineEnd", "one  two\r|three", 3},
    {"OnlySpaces", "     ", 1},
    {"Empty", "", 1},
    {"ABlankLineInTheMiddleIsAWord", "a\r|\r|b\r|", 3},
    {"TabsSeparate", "a\tb\t\tc", 3},
    {"BlanksAtBothEndsAreTrimmed", "\x0C  a b  \r|\r|", 2},
    {"AControlByteInsideIsNoSpace", "a\x0C b", 2},
    {"AFoldIsNoSpace", "ab|cd", 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, WordCount, ::testing::ValuesIn(kWordCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WordCount, Message) {
    EXPECT_EQ(WordCountText(1234),
              "1,234 Words\r\n\r\n【注意】\r\n全角文字（日本語）が混ざっていると正しくカウントされません。");
}

TEST(OccurrenceCount, NeverOverlapsAndLeavesTheLastOneSelected) {
    TREDaruCore ed;
    SetRows(ed, "aaaa\r|xaa\r|");
    EXPECT_EQ(CountOccurrences(ed, "aa", false), 3);
    EXPECT_EQ(ed.SelText(), "aa");
    EXPECT_EQ(ed.SelArea().SelStart(), ed.TextPosToCaretPos({1, 1}));

    // Within the selection only: the first row.
    ed.SelArea().Collapse();
    ed.SelArea().SetRowAnchor(0);
    ed.SelArea().SetRowActive(0);
    EXPECT_EQ(CountOccurrences(ed, "aa", false), 2);
}

TEST(OccurrenceCount, CaseFoldingFoldsAndEmptyFindsNothing) {
    TREDaruCore ed;
    SetRows(ed, "abc ABC aBc\r|");
    EXPECT_EQ(CountOccurrences(ed, "ABC", true), 3);
    // The last occurrence stays selected, and a count reads the selection.
    EXPECT_EQ(CountOccurrences(ed, "ABC", true), 1);
    ed.SelArea().Collapse();
    EXPECT_EQ(CountOccurrences(ed, "ABC", false), 1);
    ed.SelArea().Collapse();
    EXPECT_EQ(CountOccurrences(ed, "", true), 0);
    EXPECT_EQ(CountOccurrences(ed, "zzz", true), 0);
}

TEST(OccurrenceCount, AnOccurrenceOverAFoldCounts) {
    TREDaruCore ed;
    SetRows(ed, Sjis("x日|本y\r|日本\r|"));
    EXPECT_EQ(CountOccurrences(ed, Sjis("日本"), false), 2);
    EXPECT_EQ(OccurrenceCountText("日本", 2), "\"日本\" の出現回数は 2 回です。");
}

} // namespace
} // namespace kolm::app
