// What the mouse does to the document, in cells: clicks and drags that place the caret and select
// text or whole rows, the double-click selection, and the ruler drags of the wrap column and the
// indent with their undo.
#include <DocFixture.h>

#include <gtest/gtest.h>

#include <vector>

using namespace kolm;
using kolm::test::Describe;
using kolm::test::SetRows;
using kolm::test::Sjis;

namespace {

// Gives a position as text, column first, so that a failed comparison shows both numbers: {2, 1}
// becomes "(2, 1)".
std::string Where(TPoint p) {
    std::string s = "(";
    s += std::to_string(p.X);
    s += ", ";
    s += std::to_string(p.Y);
    s += ")";
    return s;
}

enum class Op { Click, ShiftClick, Drag, ClickRow, ShiftClickRow, DragRow, ReleaseRows, DoubleClick };

// One pointer operation with the state before and after it. Row fields of -1 mean that there is no
// row selection. A double-click reads the caret and releasing a row drag reads the row selection,
// so those cases leave the pointer cell empty.
struct PointerCase {
    const char* name;
    std::string rows;
    TPoint caret; // the character selection starts empty there
    Op op;
    TPoint cell; // of the pointer; a row operation reads its row
    TPoint toCaret;
    TPoint toAnchor, toActive;
    int toFirst = -1, toLast = -1; // the row selection after, -1 for none
    int first = -1, last = -1;     // a row selection before: first is the anchor
    bool freeCaret = false;
};

void Apply(TREDaruCore& ed, const PointerCase& c) {
    switch (c.op) {
    case Op::Click:
        ed.ClickText(c.cell, false);
        break;
    case Op::ShiftClick:
        ed.ClickText(c.cell, true);
        break;
    case Op::Drag: {
        // A value that no case uses, so the check below shows that the drag really filled it in
        // with the old active end.
        TPoint oldActive{-1, -1};
        const bool moved = ed.DragText(c.cell, oldActive);
        // The active end starts at the caret, so a drag onto that same cell must report that
        // nothing moved.
        EXPECT_EQ(moved, c.cell != c.caret);
        if (moved) {
            EXPECT_EQ(Where(oldActive), Where(c.caret));
        }
        break;
    }
    case Op::ClickRow:
        ed.ClickRow(c.cell.Y, false);
        break;
    case Op::ShiftClickRow:
        ed.ClickRow(c.cell.Y, true);
        break;
    case Op::DragRow:
        // The selection's last row stands for the row the drag had reached before, and the
        // pointer's row is the new one.
        ed.DragRow(c.last, c.cell.Y);
        break;
    case Op::ReleaseRows:
        ed.EndRowDrag();
        break;
    case Op::DoubleClick:
        ed.SelectWordAtCaret();
        break;
    }
}

} // namespace

TEST(MousePointer, Table) {
    using enum Op;
    const std::string a = Sjis("あ"), i = Sjis("い");
    const std::string abc = "abc\r|def", three = "ab\r|cd\r|ef", four = "ab\r|cd\r|ef\r|gh";
    // A click past the end of "ab" keeps the caret at column 6 while the selection is held at 2. A
    // drag to column 40 stops the caret at 5, two past the longest row, and the selection at 3.
    // Releasing rows puts the caret at the start of the row after the selection: row 2 after rows
    // 0 to 1. When the last row is selected, it stays on that row unless the free caret lets it go
    // below. Dragging up past the anchor turns rows 2 to 3 into 0 to 2, since the anchor row stays
    // selected.
    const PointerCase cases[] = {
        {"ClickPlacesTheCaret", abc, {0, 0}, Click, {2, 1}, {2, 1}, {2, 1}, {2, 1}},
        {"ClickOnASecondByteSnapsLeft", "x" + a, {0, 0}, Click, {2, 0}, {1, 0}, {1, 0}, {1, 0}},
        {"ClickDropsRowSel", three, {0, 0}, Click, {1, 2}, {1, 2}, {1, 2}, {1, 2}, -1, -1, 0, 1},
        {"ClickPastTheRowEndKeepsTheCellForTheCaret", "ab", {0, 0}, Click, {6, 0}, {6, 0}, {2, 0}, {2, 0}},
        {"ShiftClickSelectsFromTheCaret", abc, {1, 0}, ShiftClick, {2, 1}, {1, 0}, {1, 0}, {2, 1}},
        {"ShiftClickBackwards", abc, {2, 1}, ShiftClick, {0, 0}, {2, 1}, {2, 1}, {0, 0}},
        {"DragExtendsAndTheCaretFollows", "abcdef", {1, 0}, Drag, {4, 0}, {4, 0}, {1, 0}, {4, 0}},
        {"DragOntoTheCaretDoesNothing", "abcdef", {3, 0}, Drag, {3, 0}, {3, 0}, {3, 0}, {3, 0}},
        {"DragOntoASecondByteSnapsLeft", a + i, {0, 0}, Drag, {3, 0}, {2, 0}, {0, 0}, {2, 0}},
        {"DragFarRightStopsAfterTheLongestRow", "abc", {0, 0}, Drag, {40, 0}, {5, 0}, {0, 0}, {3, 0}},
        {"ClickRowSelectsIt", three, {1, 0}, ClickRow, {0, 1}, {1, 0}, {1, 0}, {1, 0}, 1, 1},
        {"ShiftClickRow", three, {0, 0}, ShiftClickRow, {0, 2}, {0, 0}, {0, 0}, {0, 0}, 0, 2, 0, 0},
        {"ShiftClickRowAlone", three, {0, 0}, ShiftClickRow, {0, 2}, {0, 0}, {0, 0}, {0, 0}, 2, 2},
        {"DragRowsDown", four, {0, 0}, DragRow, {0, 3}, {0, 0}, {0, 0}, {0, 0}, 1, 3, 1, 1},
        {"DragRowsUpPastTheAnchor", four, {0, 0}, DragRow, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 2, 2, 3},
        {"ReleaseCaretBelow", three, {1, 0}, ReleaseRows, {}, {0, 2}, {1, 0}, {1, 0}, 0, 1, 0, 1},
        {"ReleaseAtTheEnd", three, {1, 0}, ReleaseRows, {}, {0, 2}, {1, 0}, {1, 0}, 1, 2, 1, 2},
        {"ReleaseFreeCaret", "ab\r|cd", {1, 0}, ReleaseRows, {}, {0, 2}, {1, 0}, {1, 0}, 0, 1, 0, 1, true},
        {"DoubleClickOnAWord", "ab12 cd", {1, 0}, DoubleClick, {}, {1, 0}, {0, 0}, {4, 0}},
        {"DoubleClickOnAWordAcrossARowEnd", "abc|def ", {1, 1}, DoubleClick, {}, {1, 1}, {0, 0}, {3, 1}},
        {"DoubleClickOnAWideCharacter", "x" + a + i, {1, 0}, DoubleClick, {}, {1, 0}, {1, 0}, {3, 0}},
        {"DoubleClickStopsAtAWideCharacter", "ab" + a, {0, 0}, DoubleClick, {}, {0, 0}, {0, 0}, {2, 0}},
        {"DoubleClickOnABlankSelectsNothing", "ab cd", {2, 0}, DoubleClick, {}, {2, 0}, {2, 0}, {2, 0}},
        {"DoubleClickPastTheRowEndSelectsNothing", "ab", {2, 0}, DoubleClick, {}, {2, 0}, {2, 0}, {2, 0}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, c.rows);
        if (c.freeCaret) ed.SetOptions(ed.Options() | aoFreeCaret);
        ed.PutCaret(c.caret);
        TSelArea& sel = ed.SelArea();
        // An empty selection at the caret is the starting point that a Shift click or a drag
        // extends.
        sel.SetAnchorPos(c.caret);
        sel.SetActivePos(c.caret);
        // The anchor goes in before the active end, so a case can describe a selection already
        // being dragged.
        if (c.first >= 0) {
            sel.SetRowAnchor(c.first);
            sel.SetRowActive(c.last);
        }
        const std::string rows = Describe(ed);
        Apply(ed, c);
        EXPECT_EQ(Where(ed.CaretPos()), Where(c.toCaret));
        EXPECT_EQ(Where(sel.AnchorPos), Where(c.toAnchor));
        EXPECT_EQ(Where(sel.ActivePos), Where(c.toActive));
        // First and last are compared rather than anchor and active end, so the expected numbers
        // stay in ascending order even when the drag went upwards.
        EXPECT_EQ(sel.HasRowSel() ? sel.FirstRow() : -1, c.toFirst);
        EXPECT_EQ(sel.HasRowSel() ? sel.LastRow() : -1, c.toLast);
        EXPECT_EQ(Describe(ed), rows);
        // Placing the caret and selecting must change no text and record no undo step.
        EXPECT_FALSE(ed.CanUndo());
    }
}

// The same mark lies on c and d at the end of the first row and on e at the start of the next. The
// run is followed across the fold and stops at f, whose mark differs, so "cde" is selected
// although all eight letters form one word.
TEST(MousePointer, DoubleClickOnAHighlightedRunSelectsItAcrossRows) {
    TREDaruCore ed;
    SetRows(ed, "abcd|efgh");
    const TColAttr mark{3, 0, 1};
    ed.ColAttr(0)[2] = ed.ColAttr(0)[3] = ed.ColAttr(1)[0] = mark;
    ed.ColAttr(1)[1] = TColAttr{4, 0, 1}; // another colour ends the run
    ed.PutCaret({3, 0});
    ed.SelectWordAtCaret();
    EXPECT_EQ(ed.SelText(), "cde");
}

namespace {

enum class Drag { Wrap, Indent, SetIndent }; // the last with Shift

// One drag of a ruler mark over the selected rows. Results are listed per row as they stand
// afterwards, because a narrower wrap can fold one row into two and make these lists longer than
// the ones before.
struct RulerCase {
    const char* name;
    std::string rows;
    std::vector<int> indents; // of each row
    int wrap;                 // of every row
    int first, last;          // the selected rows
    Drag drag;
    int col;
    std::string toRows;
    std::vector<int> toIndents, toWraps; // of each row after
    bool readOnly = false;
};

} // namespace

TEST(MouseRuler, Table) {
    using enum Drag;
    const std::string folded = "abcdefgh|ijkl", long1 = "abcdefghijkl", three = "ab\r|cd\r|ef",
                      two = "ab\r|cd";
    // At a wrap of 8 the twelve letters fold into 8 and 4; the new row takes the wrap of 8, while
    // the unselected row keeps 40. A plain indent drag moves the rows by what the first selected
    // one moves: 2 to 5 is 3 more, so 4 becomes 7. With Shift every selected row gets the column
    // itself. Limits apply to each row: under a wrap of 20 the indent stops at 20 - 8 = 12, which
    // makes both rows 12, and a shift of -2 takes an indent of 1 to 0, not to -1.
    const RulerCase cases[] = {
        {"WrapRefolds", long1 + "\r|xy", {0, 0}, 40, 0, 0, Wrap, 8, folded + "\r|xy", {0, 0, 0}, {8, 8, 40}},
        {"WrapStopsAtEight", long1, {0}, 40, 0, 0, Wrap, 3, folded, {0, 0}, {8, 8}},
        {"WrapWidensEveryRow", three, {0, 0, 0}, 40, 0, 1, Wrap, 60, three, {0, 0, 0}, {60, 60, 40}},
        {"IndentMovesByTheFirstRows", three, {2, 4, 1}, 40, 0, 1, Indent, 5, three, {5, 7, 1}, {40, 40, 40}},
        {"ShiftIndentSetsEveryRow", three, {2, 4, 1}, 40, 1, 2, SetIndent, 3, three, {2, 3, 3}, {40, 40, 40}},
        {"IndentEightBeforeWrap", two, {2, 4}, 20, 0, 1, Indent, 14, two, {12, 12}, {20, 20}},
        {"IndentNotBelowZero", two, {2, 1}, 40, 0, 1, Indent, 0, two, {0, 0}, {40, 40}},
        {"ReadOnlyChangesNothing", two, {2, 4}, 40, 0, 1, Indent, 6, two, {2, 4}, {40, 40}, true},
    };
    for (const RulerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, c.rows);
        // The records are written before read-only is set and outside any command, so the undo
        // checks below see the drag alone.
        for (int r = 0; r < ed.RowCount(); ++r) {
            ed.RowAttr(r).Indent = std::int16_t(c.indents[std::size_t(r)]);
            ed.RowAttr(r).WrapPos = std::int16_t(c.wrap);
        }
        ed.SetReadOnly(c.readOnly);
        ed.SelArea().SetRowAnchor(c.first);
        ed.SelArea().SetRowActive(c.last);
        if (c.drag == Wrap)
            ed.ApplyWrapDrag(c.col);
        else
            ed.ApplyIndentDrag(c.col, c.drag == SetIndent);
        EXPECT_EQ(Describe(ed), c.toRows);
        std::vector<int> indents, wraps;
        // The row count is read again here, since refolding may have changed it.
        for (int r = 0; r < ed.RowCount(); ++r) {
            indents.push_back(ed.RowAttr(r).Indent);
            wraps.push_back(ed.RowAttr(r).WrapPos);
        }
        EXPECT_EQ(indents, c.toIndents);
        EXPECT_EQ(wraps, c.toWraps);
        // One undo step brings back the rows and their records.
        EXPECT_EQ(ed.CanUndo(), !c.readOnly);
        // Called in the read-only case too, where nothing was recorded and the rows must simply
        // stay as they were.
        ed.Undo();
        EXPECT_FALSE(ed.CanUndo());
        EXPECT_EQ(Describe(ed), c.rows);
        for (int r = 0; r < ed.RowCount(); ++r) {
            EXPECT_EQ(ed.RowAttr(r).Indent, c.indents[std::size_t(r)]);
            EXPECT_EQ(ed.RowAttr(r).WrapPos, c.wrap);
        }
    }
}

namespace {

// 30 rows, the first the longest, the second of wide characters.
std::string AutoScrollRows() {
    // The first row covers columns 0 to 15. The second has two characters of two columns each, so
    // its column 3 is a second byte, which the sideways scroll needs.
    std::string rows = "abcdefghijklmnop\r|" + Sjis("あい") + "\r";
    // Starts at 2 because two rows are already there, so each label matches its row index.
    for (int i = 2; i < 30; ++i)
        rows += "|r" + std::to_string(i) + "\r";
    return rows;
}

// One step of scrolling while text is being selected past an edge. The field to is the cell the
// selection should reach, viewPos the top row or left column asked for, and more the expected
// return value, which is false when the view cannot go further.
struct AutoTextCase {
    const char* name;
    TDragEdge edge;
    int top, left;
    TPoint anchor, active, to;
    int viewPos;
    bool more;
    int toTop, toLeft;
    TPoint toActive, toCaret;
};

// The same step for a row selection, which needs row numbers only.
struct AutoRowsCase {
    const char* name;
    TDragEdge edge;
    int top, anchor, active, to, viewPos;
    bool more;
    int toTop, toActive;
};

} // namespace

TEST(MouseAutoScroll, TextTable) {
    using enum TDragEdge;
    // Ten of 30 rows are visible, so a top of 20 is the last and a request for 21 is refused. An
    // accepted step moves the view, and a target beyond the text is held back: row 40 becomes 29,
    // and column 3 of the wide row, a second byte, becomes 2. A refused step leaves the view and
    // the caret as they were, which is why those cases expect the caret at (0, 0), where it stood
    // from the start.
    const AutoTextCase cases[] = {
        {"Below", Below, 0, 0, {0, 2}, {1, 9}, {1, 10}, 1, true, 1, 0, {1, 10}, {1, 10}},
        {"BelowTheLastRow", Below, 0, 0, {0, 2}, {1, 9}, {1, 40}, 1, true, 1, 0, {1, 29}, {1, 29}},
        {"BelowAtTheEnd", Below, 20, 0, {0, 2}, {1, 29}, {1, 30}, 21, false, 20, 0, {1, 29}, {0, 0}},
        {"AboveToTheSelStart", Above, 5, 0, {1, 8}, {1, 5}, {1, 4}, 4, true, 4, 0, {1, 4}, {1, 4}},
        {"AboveAtTheStart", Above, 0, 0, {1, 3}, {0, 0}, {0, 0}, 0, false, 0, 0, {0, 0}, {0, 0}},
        {"Right", Right, 0, 0, {0, 0}, {5, 0}, {12, 0}, 3, true, 0, 3, {12, 0}, {12, 0}},
        {"RightOntoASecondByte", Right, 0, 0, {0, 1}, {0, 1}, {3, 1}, 1, true, 0, 1, {2, 1}, {2, 1}},
        {"RightPastTheLongestRow", Right, 0, 0, {0, 0}, {40, 0}, {41, 0}, 3, false, 0, 0, {40, 0}, {0, 0}},
        {"Left", Left, 0, 4, {0, 0}, {6, 0}, {3, 0}, 3, true, 0, 3, {3, 0}, {3, 0}},
        {"LeftAtTheFirstColumn", Left, 0, 0, {0, 0}, {6, 0}, {3, 0}, 0, false, 0, 0, {6, 0}, {0, 0}},
    };
    const std::string rows = AutoScrollRows();
    for (const AutoTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, rows);
        ed.SetVisibleRowCount(10);
        ed.SetTopRow(c.top);
        ed.SetLeftCol(c.left);
        TSelArea& sel = ed.SelArea();
        sel.SetAnchorPos(c.anchor);
        sel.SetActivePos(c.active);
        EXPECT_EQ(ed.AutoScrollText(c.edge, c.to, c.viewPos), c.more);
        EXPECT_EQ(Where(sel.ActivePos), Where(c.toActive));
        EXPECT_EQ(ed.TopRow(), c.toTop);
        EXPECT_EQ(ed.LeftCol(), c.toLeft);
        EXPECT_EQ(Where(ed.CaretPos()), Where(c.toCaret));
        EXPECT_EQ(Describe(ed), rows);
    }
}

// Follows the same limits as the text case, but the caret is expected to stay at (0, 0) even when
// the view scrolls.
TEST(MouseAutoScroll, RowsTable) {
    using enum TDragEdge;
    // In the refused step at the end, row 31 is asked for while the active row is 29, the last,
    // and it stays there. Going up, the active row passes from 5 to 3 with the anchor fixed at 8.
    const AutoRowsCase cases[] = {
        {"Below", Below, 0, 2, 9, 11, 1, true, 1, 11},
        {"BelowAtTheEnd", Below, 20, 2, 29, 31, 21, false, 20, 29},
        {"Above", Above, 5, 8, 5, 3, 4, true, 4, 3},
        {"AboveAtTheStart", Above, 0, 8, 0, 0, 0, false, 0, 0},
    };
    const std::string rows = AutoScrollRows();
    for (const AutoRowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, rows);
        ed.SetVisibleRowCount(10);
        ed.SetTopRow(c.top);
        ed.SelArea().SetRowAnchor(c.anchor);
        ed.SelArea().SetRowActive(c.active);
        EXPECT_EQ(ed.AutoScrollRows(c.edge, c.to, c.viewPos), c.more);
        // Read directly, since the moving end lies above the anchor in the upward cases.
        EXPECT_EQ(ed.SelArea().RowActive, c.toActive);
        EXPECT_EQ(ed.TopRow(), c.toTop);
        EXPECT_EQ(Where(ed.CaretPos()), Where({0, 0}));
        EXPECT_EQ(Describe(ed), rows);
    }
}

TEST(MouseRuler, GrabAndDragKeepEightColumnsFromTheOtherMark) {
    TREDaruCore ed;
    SetRows(ed, "ab\r|cd\r|ef");
    // Rows 0 and 1 are selected below, so their indents 4 and 6 and their wraps 40 and 30 count;
    // row 2 lies outside.
    const int indents[] = {4, 6, 0};
    for (int r = 0; r < 3; ++r) {
        ed.RowAttr(r).Indent = std::int16_t(indents[r]);
        ed.RowAttr(r).WrapPos = std::int16_t(r == 1 ? 30 : 40);
    }
    ed.SelArea().SetRowAnchor(0);
    ed.SelArea().SetRowActive(1);
    // Has to follow the writes to the records and the selection, because the limits used by the
    // drags come from the selected rows.
    ed.RecalcRowSelLimits();
    // The marks are taken hold of at the values of row 0, the first selected row: 40 and 4. Column
    // 10 is near neither of them.
    EXPECT_EQ(ed.RulerGrabAt(40), TRulerGrab::Wrap);
    EXPECT_EQ(ed.RulerGrabAt(4), TRulerGrab::Indent);
    EXPECT_EQ(ed.RulerGrabAt(10), TRulerGrab::None);
    // The field dragCol is where the mark may go: 5 is raised to 6 + 8 = 14, and 35 is lowered to
    // 30 - 8 = 22. Columns 50 and 9 lie within the limits and stay as asked.
    const struct {
        TRulerGrab grab;
        int col, dragCol;
    } drags[] = {
        {TRulerGrab::Wrap, 50, 50},
        {TRulerGrab::Wrap, 5, 14}, // the largest selected indent is 6
        {TRulerGrab::Indent, 9, 9},
        {TRulerGrab::Indent, 35, 22}, // the smallest selected wrap is 30
    };
    for (const auto& d : drags) {
        // Begun anew for each entry, so that no drag starts from the column the last one ended on.
        ed.StartRulerDrag(4);
        ed.DragRuler(d.grab, d.col);
        EXPECT_EQ(ed.SelArea().DragCol, d.dragCol) << d.col;
    }
    // An indent already at its limit is taken hold of beyond it, toward the wrap column.
    ed.RowAttr(0).Indent = 32;
    // The limit is 22 and the mark stands at 32, so column 35, three to the right of it, still
    // takes hold.
    EXPECT_EQ(ed.RulerGrabAt(35), TRulerGrab::Indent);
}
