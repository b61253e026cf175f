// Tab expansion as every user of it sees it: tab-to-space conversion, the display form, its width,
// and the cut at a window's width.
#include <editor/core/FoldInternal.h>
#include <editor/core/REDaruCore.h>
#include <editor/core/TabExpand.h>

#include <gtest/gtest.h>

namespace kolm::test {
namespace {

// One row and its two expanded forms at one tab size. The forms are equally long in every entry,
// because a tab takes the same number of columns in both; only the bytes that fill them differ.
struct TExpandCase {
    const char* name;
    int tabSize;
    std::string row;
    std::string spaces;  // the tabs turned into spaces
    // The tab byte closes its own span: in "a\tb" at size 4 the tab starts at column 1, so two
    // fillers and the tab reach the stop at 4.
    std::string display; // the display form: fillers ending in the tab byte
};

// A double-byte character counts two columns, so after three of them a tab starts at column 6 and
// takes 2. A lead byte followed by a tab counts one column and does not swallow the tab. A literal
// 0x0B or 0x01 becomes 0x7F in the display form, where it cannot be taken for a filler, but is
// kept when tabs turn into spaces.
const TExpandCase kExpandCases[] = {
    {"empty row", 4, "", "", ""},
    {"no tab", 4, "abc", "abc", "abc"},
    {"tab at the row start", 4, "\tab", "    ab", "\x0B\x0B\x0B\tab"},
    {"tabs at the row start", 4, "\t\tx", "        x", "\x0B\x0B\x0B\t\x0B\x0B\x0B\tx"},
    {"tab after a letter", 4, "a\tb", "a   b", "a\x0B\x0B\tb"},
    {"tab on a stop takes a whole stop", 4, "abcd\t", "abcd    ", "abcd\x0B\x0B\x0B\t"},
    {"tab after a double-byte character", 4, "\x82\xA0\tx", "\x82\xA0  x", "\x82\xA0\x0B\tx"},
    {"tab after three double-byte characters", 4, "\x82\xA0\x82\xA0\x82\xA0\t", "\x82\xA0\x82\xA0\x82\xA0  ",
     "\x82\xA0\x82\xA0\x82\xA0\x0B\t"},
    {"a stray lead byte takes one column", 4, "\x81\tx", "\x81   x", "\x81\x0B\x0B\tx"},
    {"lead byte at the end", 4, "a\t\x82", "a   \x82", "a\x0B\x0B\t\x82"},
    {"tab size 1", 1, "a\t\tb", "a  b", "a\t\tb"},
    {"tab size 1 after a double-byte character", 1, "\x82\xA0\t", "\x82\xA0 ", "\x82\xA0\t"},
    {"tab size 8", 8, "abc\td", "abc     d", "abc\x0B\x0B\x0B\x0B\td"},
    {"tab size 8 at the row start", 8, "\t", "        ", "\x0B\x0B\x0B\x0B\x0B\x0B\x0B\t"},
    {"literal mark bytes", 4, "\x0B\x01\t", "\x0B\x01  ", "\x7F\x7F\x0B\t"},
};

TEST(TabExpansion, EachFormOfEachRow) {
    for (const auto& c : kExpandCases) {
        TREDaruCore ed;
        // ExpandTab works with the editor's tab size, while the fold functions take theirs as an
        // argument.
        ed.SetTabSize(c.tabSize);
        EXPECT_EQ(ed.ExpandTab(c.row, true), c.spaces) << c.name;
        EXPECT_EQ(ed.ExpandTab(c.row, false), c.display) << c.name;
        EXPECT_EQ(fold::DisplayLength(c.row, c.tabSize), c.display.size()) << c.name;
        bool tabs = false;
        std::string d;
        // With npos as the limit nothing is cut, so the result is true even for the empty row.
        EXPECT_TRUE(fold::BuildDisplay(d, 0, c.row, c.tabSize, std::string::npos, tabs)) << c.name;
        EXPECT_EQ(d, c.display) << c.name;
        EXPECT_EQ(tabs, c.row.find('\t') != std::string::npos) << c.name;
    }
}

TEST(TabExpansion, StopsCountFromTheStartOfTheRowsOwnText) {
    // Neither the indent nor the display text of the row before moves a row's tab stops.
    bool tabs = false;
    std::string d;
    fold::BuildDisplay(d, 3, "\tx", 4, std::string::npos, tabs);
    // If the indent counted, the tab would start at column 3 and take one column instead of four.
    EXPECT_EQ(d, "   \x0B\x0B\x0B\tx");
    d = "ab";
    fold::AppendDisplay(d, "\tx", 4, std::string::npos, tabs);
    EXPECT_EQ(d, "ab\x0B\x0B\x0B\tx");
    // The caret position of a text position counts the indent plus the expanded text before it.
    TREDaruCore ed;
    ed.SetTabSize(4);
    ed.SetRow(0, "a\tb");
    ed.RowAttr(0).Indent = 3;
    // Position 2 lies just after the tab: 3 for the indent, 1 for the letter and 3 for the tab
    // give 7.
    EXPECT_EQ(ed.TextPosToCaretPos({2, 0}), (TPoint{7, 0}));
}

TEST(TabExpansion, CutAtTheWindowFinishesTheTabSpanOrCharacterItStarted) {
    struct TCut {
        const char* name;
        std::string row;
        // The display text may pass this limit: in the fourth case the tab fills 4 bytes, the
        // character starts at the fifth, and finishing it gives 6 bytes for a limit of 5.
        std::size_t maxLen;
        bool complete;
        std::string display;
    };
    const TCut cuts[] = {
        {"no byte to expand: cut at the window", "abcdef", 3, false, "abc"},
        {"no byte to expand within the window: even inside a character", "ab\x82\xA0\t", 3, false, "ab\x82"},
        {"a tab span started is finished", "a\tbcd", 2, false, "a\x0B\x0B\t"},
        {"a character started after a tab is finished", "\t\x82\xA0\x82\xA0", 5, false,
         "\x0B\x0B\x0B\t\x82\xA0"},
        {"the last character fits", "\tab", 6, true, "\x0B\x0B\x0B\tab"},
        {"the window ends before the row", "\tabc", 5, false, "\x0B\x0B\x0B\ta"},
    };
    for (const auto& c : cuts) {
        bool tabs = false;
        std::string d;
        EXPECT_EQ(fold::BuildDisplay(d, 0, c.row, 4, c.maxLen, tabs), c.complete) << c.name;
        EXPECT_EQ(d, c.display) << c.name;
    }
}

TEST(TabExpansion, SpanToTheNextStop) {
    // Column, tab size, expected span. The span is the tab size less the column's remainder: 8 - 5
    // = 3, and a column already on a stop gives a full tab size, not 0.
    const int spans[][3] = {{0, 4, 4}, {1, 4, 3}, {3, 4, 1}, {4, 4, 4}, {7, 1, 1}, {5, 8, 3}, {8, 8, 8}};
    for (const auto& s : spans)
        EXPECT_EQ(TabSpan(s[0], s[1]), s[2]) << "column " << s[0] << " tab size " << s[1];
}

} // namespace
} // namespace kolm::test
