// The view scrolled by the scroll bar and the wheel, with the caret kept in the view unless Shift
// keeps it in place.
#include <DocFixture.h>

#include <gtest/gtest.h>

using namespace kolm;
using kolm::test::Describe;
using kolm::test::SetRows;

namespace {

enum class Op { Up, Down, PagesUp, PagesDown, To };

struct ScrollCase {
    const char* name;
    int top, caretRow;
    Op op;
    int n; // rows or pages, or the new top row
    int toTop, toCaretRow;
    // False stands for Shift held down: the view moves and the caret row stays, even if that
    // leaves it outside the view.
    bool moveCaret = true;
    // Expected result of ScrollViewDown; the other operations return nothing that is checked here.
    bool acts = true;
};

} // namespace

TEST(ScrollMoves, Table) {
    using enum Op;
    // 30 rows, 10 of them in the view.
    const ScrollCase cases[] = {
        {"UpTakesTheCaretOffTheLastRows", 5, 14, Up, 1, 4, 13},
        {"UpTakesTheCaretOffTheNextToLastRow", 5, 13, Up, 1, 4, 12},
        {"UpLeavesACaretHigherUp", 5, 8, Up, 1, 4, 8},
        {"UpWithShiftKeepsTheCaret", 5, 14, Up, 1, 4, 14, false},
        {"UpAtTheTopStays", 0, 3, Up, 1, 0, 3},
        {"DownTakesACaretAboveTheView", 0, 0, Down, 2, 2, 2},
        {"DownLeavesACaretInTheView", 0, 5, Down, 1, 1, 5},
        {"DownWithShiftKeepsTheCaret", 0, 0, Down, 2, 2, 0, false},
        {"DownPastTheEndDoesNothing", 21, 25, Down, 1, 21, 25, true, false},
        {"PageUp", 15, 18, PagesUp, 1, 5, 8},
        {"TwoPagesUp", 25, 27, PagesUp, 2, 5, 7},
        {"PagesUpStopAtTheStart", 3, 4, PagesUp, 1, 0, 0},
        {"PageUpWithShiftKeepsTheCaret", 15, 18, PagesUp, 1, 5, 18, false},
        {"PageDown", 0, 2, PagesDown, 1, 10, 12},
        {"PagesDownStopNearTheEnd", 15, 25, PagesDown, 2, 19, 29},
        {"ThumbBringsACaretAboveIntoTheView", 0, 2, To, 10, 10, 10},
        {"ThumbKeepsTheCaretOffTheViewsLastRow", 0, 25, To, 10, 10, 18},
        {"ThumbLeavesACaretInTheView", 0, 12, To, 10, 10, 12},
        {"ThumbWithShiftKeepsTheCaret", 0, 2, To, 10, 10, 2, false},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        std::string rows;
        for (int i = 0; i < 30; ++i)
            rows += (i ? "|r" : "r") + std::to_string(i) + "\r";
        SetRows(ed, rows);
        ed.SetVisibleRowCount(10);
        ed.SetTopRow(c.top);
        ed.PutCaret({1, c.caretRow});
        bool acts = true;
        switch (c.op) {
        case Up:
            // Up scrolls by a single row and takes no count, so its cases all have n = 1.
            ed.ScrollViewUp(c.moveCaret);
            break;
        case Down:
            acts = ed.ScrollViewDown(c.n, c.moveCaret);
            break;
        case PagesUp:
            ed.ScrollPagesUp(c.n, c.moveCaret);
            break;
        case PagesDown:
            ed.ScrollPagesDown(c.n, c.moveCaret);
            break;
        case To:
            ed.ScrollViewTo(c.n, c.moveCaret);
            break;
        }
        EXPECT_EQ(acts, c.acts);
        EXPECT_EQ(ed.TopRow(), c.toTop);
        EXPECT_EQ(ed.CaretPos().Y, c.toCaretRow);
        EXPECT_EQ(ed.CaretPos().X, 1);
        // Scrolling changes only the view and the caret row; the text and the caret column must
        // come out as they went in.
        EXPECT_EQ(Describe(ed), rows);
    }
}
