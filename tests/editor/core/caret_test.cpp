// Caret steps over tabs, wide characters, indents and row ends; the End key; word steps; and the
// view following the caret.
#include <DocFixture.h>

#include <gtest/gtest.h>

using namespace kolm;
using kolm::test::SetRows;
using kolm::test::Sjis;

namespace {

// Drives the editor core without a window and checks the caret column and row, the scrolled view
// and the selection after each move. Rows are written as one string in which "|" ends a row: after
// "\r" it is a paragraph end, alone it is a fold. Positions are {column, row}, and columns count
// the indent, tab fill and both halves of a wide character. The table tests build a new core for
// each case, so nothing carries over, and the scrolling tests set the view and caret first and
// then call ScrollToCaret.
enum class Op { Left, Right, End, WordLeft, WordRight };

// One caret step: the core is filled from rows, the caret put at from, op applied once and the
// result compared with to. Because columns include the indent, with indent 2 the first character
// of a row is at column 2, not 0.
struct CaretCase {
    const char* name;
    std::string rows;
    int indent; // of every row
    bool freeCaret;
    TPoint from;
    Op op;
    TPoint to;
};

// Turns the table's value into the call on the core. It does not scroll, so these cases judge the
// caret position alone.
void Apply(TREDaruCore& ed, Op op) {
    switch (op) {
    case Op::Left:
        ed.CaretLeft();
        break;
    case Op::Right:
        ed.CaretRight();
        break;
    case Op::End:
        ed.CaretEnd();
        break;
    case Op::WordLeft:
        ed.WordLeft();
        break;
    case Op::WordRight:
        ed.WordRight();
        break;
    }
}

} // namespace

// Without the free caret, a caret beyond the text steps as if from the row's end: from column 9 of
// "abc" (end 3) left goes to 2, while the free caret goes to 8. In EndWithIndentAndTab the indent
// takes columns 0 and 1, the tab 2 to 5 and "b" 6, so End lands on 7, before the paragraph mark.
TEST(Caret, StepsTable) {
    const std::string a = Sjis("あ");
    // With TabSize 4, "a\tb" shows as a, two fill columns, the tab byte, b: the tab spans 1..3.
    const CaretCase cases[] = {
        {"RightOverTab", "a\tb", 0, false, {1, 0}, Op::Right, {4, 0}},
        {"RightFromInsideTab", "a\tb", 0, false, {2, 0}, Op::Right, {4, 0}},
        {"LeftOverTab", "a\tb", 0, false, {4, 0}, Op::Left, {1, 0}},
        {"LeftOverTwoTabs", "\t\tb", 0, false, {8, 0}, Op::Left, {4, 0}},
        {"RightOverWide", std::string("x") + a + "y", 0, false, {1, 0}, Op::Right, {3, 0}},
        {"LeftOverWide", std::string("x") + a + "y", 0, false, {3, 0}, Op::Left, {1, 0}},
        {"LeftOverWideWithLeadRangeTrail",
         std::string("x") + Sjis("日") + "y",
         0,
         false,
         {3, 0},
         Op::Left,
         {1, 0}},
        {"RightFromCrToNextRow", "ab\r|cd", 0, false, {2, 0}, Op::Right, {0, 1}},
        {"RightAtFoldToNextRow", "abc|de", 0, false, {2, 0}, Op::Right, {0, 1}},
        {"RightAtFoldToNextIndent", "abc|de", 2, false, {4, 0}, Op::Right, {2, 1}},
        {"RightStaysAtDocumentEnd", "ab", 0, false, {2, 0}, Op::Right, {2, 0}},
        {"LeftToCrOfRowAbove", "ab\r|cd", 0, false, {0, 1}, Op::Left, {2, 0}},
        {"LeftToFoldEndOfRowAbove", "abc|de", 0, false, {0, 1}, Op::Left, {3, 0}},
        {"LeftStopsAtIndentOfRowZero", "ab", 2, false, {2, 0}, Op::Left, {2, 0}},
        {"RightFromInsideIndent", "ab", 2, false, {0, 0}, Op::Right, {2, 0}},
        {"LeftFromPastEnd", "abc", 0, false, {9, 0}, Op::Left, {2, 0}},
        {"LeftFromPastEndOfWide", std::string("x") + a, 0, false, {9, 0}, Op::Left, {1, 0}},
        {"LeftFromPastEndOfParagraph", "abc\r|", 0, false, {9, 0}, Op::Left, {3, 0}},
        {"FreeLeftPastEnd", "abc", 0, true, {9, 0}, Op::Left, {8, 0}},
        {"FreeRightPastEnd", "abc", 0, true, {3, 0}, Op::Right, {4, 0}},
        {"FreeRightBelowLastRow", "abc", 0, true, {5, 3}, Op::Right, {6, 3}},
        {"FreeLeftBelowLastRow", "abc", 0, true, {5, 3}, Op::Left, {4, 3}},
        {"EndOnParagraphEnd", "abc\r|", 0, false, {0, 0}, Op::End, {3, 0}},
        {"EndOnLastRow", "abc", 0, false, {0, 0}, Op::End, {3, 0}},
        {"EndWithIndentAndTab", "\tb\r|", 2, false, {0, 0}, Op::End, {7, 0}},
        {"EndBelowLastRow", "abc", 0, true, {1, 4}, Op::End, {1, 4}},
        {"WordLeftToWordStart", "abc def", 0, false, {7, 0}, Op::WordLeft, {4, 0}},
        {"WordLeftOverSpaces", "abc def", 0, false, {4, 0}, Op::WordLeft, {0, 0}},
        {"WordLeftIntoPreviousParagraphEnd", "abc\r|def", 0, false, {0, 1}, Op::WordLeft, {3, 0}},
        {"WordLeftOneWideCharacter", Sjis("日本語"), 0, false, {6, 0}, Op::WordLeft, {4, 0}},
        // The end of a folded row is past its text, so it separates words like a blank.
        {"WordLeftStopsAtFoldStart", "abc|def", 0, false, {2, 1}, Op::WordLeft, {0, 1}},
        {"WordLeftFromFoldStart", "abc|def", 0, false, {0, 1}, Op::WordLeft, {0, 0}},
        {"WordLeftEndsAtIndentedStart", " ab", 2, false, {3, 0}, Op::WordLeft, {2, 0}},
        {"WordLeftFreeCaretPastEnd", "abc def", 0, true, {12, 0}, Op::WordLeft, {4, 0}},
        {"WordRightToNextWord", "abc def", 0, false, {0, 0}, Op::WordRight, {4, 0}},
        {"WordRightToDocumentEnd", "abc def", 0, false, {4, 0}, Op::WordRight, {7, 0}},
        {"WordRightOverParagraphEnd", "abc\r|def", 0, false, {1, 0}, Op::WordRight, {0, 1}},
        {"WordRightOneWideCharacter", Sjis("日本語"), 0, false, {0, 0}, Op::WordRight, {2, 0}},
        {"WordRightPunctuationSeparates", "ab,cd", 0, false, {0, 0}, Op::WordRight, {3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, c.rows);
        // The indent belongs to a row's attributes, not its text, so it is set once SetRows has
        // made the rows.
        for (int r = 0; r < ed.RowCount(); ++r)
            ed.RowAttr(r).Indent = std::int16_t(c.indent);
        ed.SetOptions(c.freeCaret ? aoAutoFormat | aoFreeCaret : aoAutoFormat);
        ed.SetCaretPos(c.from);
        Apply(ed, c.op);
        EXPECT_EQ(ed.CaretPos(), c.to) << "got (" << ed.CaretPos().X << ", " << ed.CaretPos().Y << ")";
        // A step must leave the free caret option as it found it. The masked value is the option's
        // bit or 0, hence the comparison with the bit and not with true.
        EXPECT_EQ(ed.Options() & aoFreeCaret, c.freeCaret ? aoFreeCaret : 0u);
    }
}

// Row 0 is "a" at 0, a tab over 1 to 3, two wide characters at 4 and 6, and "b" at 8, so it ends
// at 9. On row 1 the wide character fills 0 and 1, the tab 2 and 3, "c" stands at 4 and the
// paragraph end at 5.
TEST(Caret, RightThenLeftVisitsTheSameStopsThroughAMixedParagraph) {
    TREDaruCore ed;
    SetRows(ed, std::string("a\t") + Sjis("日本") + "b|" + Sjis("語") + "\tc\r|");
    // The starting position is recorded too, so nine steps give ten stops.
    std::vector<TPoint> forward{ed.CaretPos()};
    for (int i = 0; i < 9; ++i) {
        ed.CaretRight();
        forward.push_back(ed.CaretPos());
    }
    const std::vector<TPoint> expected{{0, 0}, {1, 0}, {4, 0}, {6, 0}, {8, 0},
                                       {0, 1}, {2, 1}, {4, 1}, {5, 1}, {0, 2}};
    EXPECT_EQ(forward, expected);
    // Going back stops at the same places, except that the fold is passed in two steps (the end
    // of the folded row and the start of the next show the same text position).
    ed.SetCaretPos({5, 1});
    // Column 9 of row 0 is the extra stop: going right, the caret passed from {8, 0} straight to
    // {0, 1}.
    const std::vector<TPoint> back{{4, 1}, {2, 1}, {0, 1}, {9, 0}, {8, 0}, {6, 0}, {4, 0}, {1, 0}, {0, 0}};
    for (const TPoint& p : back) {
        ed.CaretLeft();
        EXPECT_EQ(ed.CaretPos(), p);
    }
}

// The row is brought into range and the column is limited by the row reached: {9, 7} becomes row
// 1, whose text "xy" ends at 2. A column inside the indent is allowed, so -3 becomes 0 and not 1.
TEST(Caret, ClampPosKeepsPositionsOnExistingRows) {
    TREDaruCore ed;
    SetRows(ed, "a\tb\r|xy");
    ed.RowAttr(0).Indent = 1;
    EXPECT_EQ(ed.ClampPos({20, 0}), (TPoint{7, 0})); // indent 1 + "a" + tab to 4 + "b" + CR
    EXPECT_EQ(ed.ClampPos({-3, 0}), (TPoint{0, 0}));
    EXPECT_EQ(ed.ClampPos({9, 7}), (TPoint{2, 1}));
    EXPECT_EQ(ed.ClampPos({1, -2}), (TPoint{1, 0}));
}

// With 10 rows shown, the view keeps one row below the caret: at top 10 a caret on row 19, the
// last one shown, moves the top to 11, and a caret on row 40 gives top 32. Upwards the caret's row
// becomes the top. Sideways, column 38 of 0 to 39 already scrolls by one, while column 70 jumps to
// left 31, which shows 31 to 70.
TEST(Caret, ScrollToCaretTable) {
    struct Case {
        const char* name;
        int top, left;
        TPoint caret;
        int wantTop, wantLeft;
    } cases[] = {
        {"Visible", 10, 0, {5, 15}, 10, 0},           {"LastFullRowScrollsOne", 10, 0, {5, 19}, 11, 0},
        {"BelowJumps", 10, 0, {5, 40}, 32, 0},        {"OneAboveScrollsOne", 10, 0, {5, 9}, 9, 0},
        {"FarAboveJumps", 10, 0, {5, 3}, 3, 0},       {"NoLineDownPastTheEnd", 92, 0, {5, 101}, 92, 0},
        {"RightEdgeScrollsOne", 0, 0, {38, 5}, 0, 1}, {"PastRightJumps", 0, 0, {70, 5}, 0, 31},
        {"OneLeftScrollsOne", 0, 10, {9, 5}, 0, 9},   {"FarLeftJumps", 0, 10, {2, 5}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        std::string rows;
        // Rows of 50 characters are wider than the 40 columns shown, so the sideways cases have
        // text to scroll to.
        for (int i = 0; i < 100; ++i)
            rows += std::string(50, 'x') + "\r|";
        SetRows(ed, rows);
        ed.SetVisibleRowCount(10);
        ed.SetVisibleColCount(40);
        ed.SetTopRow(c.top);
        ed.SetLeftCol(c.left);
        ed.SetCaretPos(c.caret);
        ed.ScrollToCaret();
        EXPECT_EQ(ed.TopRow(), c.wantTop);
        EXPECT_EQ(ed.LeftCol(), c.wantLeft);
    }
}

// While the text folds at a width that fits the window, the left column stays at 0 or returns to
// it, so typing towards the fold does not make the view jitter.
TEST(Caret, AFoldWidthThatFitsTheWindowNeedsNoSidewaysScroll) {
    // Rows folded at 10 columns: a full row, a paragraph end, a row with a hanging full stop.
    const std::string rows = "aaaaaaaaaa|bbbbbbbbbb\r|cccccccccc" + Sjis("。") + "|dd\r|";
    // wrapPos is the fold width, cols the columns shown and left the view before the scroll. With
    // 12 columns, a caret at 10 stands in the last but one, which moves the view by one when not
    // folding but not when folding at 10. In FreeCaretPastTheFoldWidth, column 15 with 11 columns
    // shown needs left 5, showing 5 to 15.
    struct Case {
        const char* name;
        TREDaruOptions options;
        int wrapPos, cols, left;
        TPoint caret;
        int wantLeft;
    } cases[] = {
        {"EndOfAFullRow", aoAutoFormat, 10, 12, 0, {10, 0}, 0},
        {"TypingUpToTheEnd", aoAutoFormat, 10, 11, 0, {9, 0}, 0},
        {"OnAParagraphEnd", aoAutoFormat, 10, 12, 0, {10, 1}, 0},
        {"AfterAHangingCharacter", aoAutoFormat, 10, 11, 0, {12, 2}, 0},
        {"ScrolledViewComesBack", aoAutoFormat, 10, 11, 3, {2, 3}, 0},
        // Where the text can be wider than the window, the caret is followed as ever.
        {"NotFolding", 0, 10, 12, 0, {10, 0}, 1},
        {"RowsWiderThanTheWindow", aoAutoFormat, 12, 12, 0, {10, 0}, 1},
        {"FreeCaretPastTheFoldWidth", aoAutoFormat | aoFreeCaret, 10, 11, 0, {15, 3}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        ed.SetOptions(c.options);
        ed.SetDefWrapPos(c.wrapPos);
        SetRows(ed, rows);
        ed.SetVisibleColCount(c.cols);
        ed.SetLeftCol(c.left);
        ed.SetCaretPos(c.caret);
        ed.ScrollToCaret();
        EXPECT_EQ(ed.LeftCol(), c.wantLeft);
    }
}

// A window of one row has no room for the spare row below the caret, so the top must be the
// caret's own row.
TEST(Caret, ScrollToCaretKeepsTheCaretOnScreenInTinyWindows) {
    TREDaruCore ed;
    SetRows(ed, "a\r|b\r|c\r|d\r|e\r|f");
    ed.SetVisibleRowCount(1);
    ed.SetVisibleColCount(2);
    for (int row = 0; row < 6; ++row) {
        ed.SetCaretPos({1, row});
        ed.ScrollToCaret();
        EXPECT_EQ(ed.TopRow(), row);
        // Left may be 0 or 1; with two columns shown, either keeps the caret's column 1 in view,
        // and the test does not ask which.
        EXPECT_LE(ed.LeftCol(), 1);
        EXPECT_GE(ed.LeftCol() + ed.VisibleColCount(), 2);
    }
}

TEST(Caret, SelectionFollowsWhileKeySelectingAndCollapsesOtherwise) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|defgh");
    // Both ends start at {1, 0}, an empty selection, so whatever is selected later comes from the
    // caret's move.
    ed.SelArea().SetAnchorPos({1, 0});
    ed.SelArea().SetActivePos({1, 0});
    ed.SetKeySelecting(true);
    ed.SetCaretPos({9, 1}); // past the row end: the selection end stays on the text
    ed.ScrollToCaret();
    EXPECT_EQ(ed.SelArea().ActivePos, (TPoint{5, 1}));
    EXPECT_EQ(ed.SelArea().AnchorPos, (TPoint{1, 0}));

    // With key selecting off, the next move drops the selection, and its active end goes to the
    // caret at {2, 1}.
    ed.SetKeySelecting(false);
    ed.SetCaretPos({2, 1});
    ed.ScrollToCaret();
    EXPECT_FALSE(ed.SelArea().HasSel());
    EXPECT_EQ(ed.SelArea().ActivePos, (TPoint{2, 1}));
}
