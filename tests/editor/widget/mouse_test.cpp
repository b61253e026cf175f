// The mouse at cell coordinates: clicks, Shift-clicks and drags, the margin's row selection, the
// ruler's wrap drag, double clicks, automatic scrolling, the scroll bars and the wheel.
#include "WidgetFixture.h"

#include <QScrollBar>

namespace kolm::test {
namespace {

// Plays pointer events at points worked out from cells and checks the caret, the selections, the
// mouse mode and the scroll position. A drag is a press, moves with the left button held and a
// release, which returns the mode to mmNone. Points in the left margin select rows, and points
// half a row below the widget's top edge lie on the ruler, whose handles work on the selected
// rows. Points depend on the scroll position, so they have to be worked out again after scrolling.
class WidgetMouse : public EditorFixture {
protected:
    TPoint Caret() { return core().CaretPos(); }
    // A point inside the cell (row, col), dx pixels from its left edge.
    QPoint At(int row, int col, int dx) {
        const QRect c = Cells(row, col);
        return QPoint(c.left() + dx, c.top() + c.height() / 2);
    }
    // Four pixels from the widget's left edge lies in the margin, and the height is the middle of
    // the row.
    QPoint Margin(int row) { return QPoint(4, Cells(row, 0).top() + ed->RowHeight() / 2); }
    void LongDocument(int rows) {
        std::string doc;
        // The loop writes one row fewer than asked for and "last" makes up the number, so the last
        // index is rows - 1. That row has no carriage return.
        for (int i = 0; i < rows - 1; ++i)
            doc += "row " + std::to_string(i) + "\r|";
        Rows(doc + "last");
    }
};

TEST_F(WidgetMouse, PointerToCellUsesTheThreePixelOffset) {
    Rows("abcdef\r|" + Sjis("あいう") + "\r|ab");
    const int cw = ed->CharWidth();
    // The column is found as if the pointer were three pixels further right. With an 8-pixel cell,
    // pixel 5 of column 2 becomes 8 and belongs to column 3, while pixel 4 becomes 7 and stays in
    // column 2.
    const struct {
        const char* name;
        QPoint point;
        TPoint caret;
    } cases[] = {
        {"left part of a cell", At(0, 2, 1), {2, 0}},
        {"last three pixels count for the next column", At(0, 2, cw - 3), {3, 0}},
        {"just before the last three pixels", At(0, 2, cw - 4), {2, 0}},
        {"second half of a full-width character snaps to its start", At(1, 3, 1), {2, 1}},
        {"right of a short row keeps the clicked column", At(2, 9, 1), {9, 2}},
        {"below the last row goes to the last row",
         QPoint(At(2, 1, 1).x(), Cells(2, 0).bottom() + 40),
         {1, 2}},
    };
    for (const auto& c : cases) {
        Click(c.point);
        EXPECT_EQ(Caret(), c.caret) << c.name;
        EXPECT_FALSE(core().SelArea().HasSel()) << c.name;
    }
    // Typing right of a short row appends to the row.
    Click(At(2, 9, 1));
    Type(QStringLiteral("z"));
    // The clicked column 9 is past the end of the text, but no spaces are put in to reach it.
    EXPECT_EQ(core().Rows(2), "abz");
}

TEST_F(WidgetMouse, ShiftClickSelectsFromTheCaretAndDraggingExtends) {
    Rows("abcdefgh\r|ijklmnop");
    core().SetCaretPos({1, 0});
    // The caret is the fixed end of the new selection and the clicked cell the moving one.
    Click(At(1, 3, 1), Qt::ShiftModifier);
    EXPECT_EQ(core().SelArea().SelStart(), (TPoint{1, 0}));
    EXPECT_EQ(core().SelArea().SelEnd(), (TPoint{3, 1}));
    EXPECT_EQ(Caret(), (TPoint{1, 0})); // the caret does not move
    int selects = 0;
    core().OnSelect = [&] { ++selects; };
    // A press without Shift drops the earlier selection and sets the anchor for the drag.
    Press(At(0, 2, 1));
    EXPECT_FALSE(core().SelArea().HasSel());
    Move(At(0, 6, 1), Qt::LeftButton);
    Move(At(1, 4, 1), Qt::LeftButton);
    Release(At(1, 4, 1));
    EXPECT_EQ(core().SelArea().AnchorPos, (TPoint{2, 0}));
    EXPECT_EQ(core().SelArea().ActivePos, (TPoint{4, 1}));
    EXPECT_EQ(Caret(), (TPoint{4, 1}));
    // The drag makes two moves, but OnSelect fires only when its selection begins.
    EXPECT_EQ(selects, 1);
}

TEST_F(WidgetMouse, MarginDragSelectsRowsAndReleasePutsTheCaretBelow) {
    LongDocument(12);
    Press(Margin(3));
    EXPECT_EQ(ed->MouseMode(), mmRowSelect);
    for (int r = 4; r <= 7; ++r)
        Move(Margin(r), Qt::LeftButton);
    Release(Margin(7));
    EXPECT_EQ(core().SelArea().FirstRow(), 3);
    EXPECT_EQ(core().SelArea().LastRow(), 7);
    // Rows 3 to 7 are selected, so the caret goes to the start of row 8.
    EXPECT_EQ(Caret(), (TPoint{0, 8}));
    EXPECT_EQ(ed->MouseMode(), mmNone);
    // Shift-click in the margin keeps the anchor.
    Click(Margin(1), Qt::ShiftModifier);
    // The anchor is still row 3 from the drag, so the range turns round to 1 to 3 and rows 4 to 7
    // are dropped.
    EXPECT_EQ(core().SelArea().FirstRow(), 1);
    EXPECT_EQ(core().SelArea().LastRow(), 3);
    // A text click drops the row selection.
    Click(At(0, 1, 1));
    EXPECT_FALSE(core().SelArea().HasRowSel());
    // Releasing on the last row leaves the caret inside the document.
    Press(Margin(10));
    Move(Margin(11), Qt::LeftButton);
    Release(Margin(11));
    // The document has rows 0 to 11, so there is no row 12 to go to and the caret stays on the
    // last one.
    EXPECT_EQ(Caret(), (TPoint{0, 11}));
}

TEST_F(WidgetMouse, WrapDragStopsNearTheIndentAndRefoldsAsOneUndoStep) {
    ed->SetViewOpt(ed->ViewOpt() | voColIndicate);
    Rows("");
    core().SetText("0123456789abcdefghij0123456789\r\nxyz");
    core().RowAttr(0).Indent = 2;
    ed->SetTopRow(0);
    const std::string before = Describe(core());
    // The ruler's handles belong to a row selection, so row 0 is selected before the drag.
    Press(Margin(0));
    Release(Margin(0));
    ASSERT_TRUE(core().SelArea().HasRowSel());
    ASSERT_EQ(core().RowAttr(0).WrapPos, 60);
    // The handle sits at the row's wrap column, 60, on the ruler.
    const QPoint handle(Cells(0, 60).left() + 1, ed->RowHeight() / 2);
    Move(handle);
    Press(handle);
    ASSERT_EQ(ed->MouseMode(), mmWrapDrag);
    // Dragged far left, the line stops 8 columns right of the largest indent.
    Move(QPoint(Cells(0, 1).left() + 1, ed->RowHeight() / 2), Qt::LeftButton);
    // Indent 2 plus 8 gives 10, although the pointer is at column 1.
    EXPECT_EQ(core().SelArea().DragCol, 10);
    Move(QPoint(Cells(0, 12).left() + 1, ed->RowHeight() / 2), Qt::LeftButton);
    EXPECT_EQ(core().SelArea().DragCol, 12);
    Release(QPoint(Cells(0, 12).left() + 1, ed->RowHeight() / 2));
    EXPECT_EQ(ed->MouseMode(), mmNone);
    EXPECT_EQ(core().RowAttr(0).WrapPos, 12);
    EXPECT_GT(core().RowCount(), 2); // re-folded at the new width
    // The 2 on the left is the row's indent; the row may run at most two columns past the wrap
    // column.
    EXPECT_LE(int(core().Rows(0).size()) + 2, 12 + 2);
    // A single undo has to bring back both the wrap column and the old folding, since the release
    // changed them together.
    ed->Undo();
    EXPECT_EQ(Describe(core()), before);
    EXPECT_EQ(core().RowAttr(0).WrapPos, 60);
}

TEST_F(WidgetMouse, DoubleClickSelections) {
    Rows("xx abc123 yy\r|" + Sjis("日本語") + "\r|http://ex|ample.com rest");
    // The address is folded in the middle, nine characters on row 2 and nine on row 3. Equal
    // attributes on both parts make them one run, so a double click in either part takes in both
    // and stops before the space at column 9.
    for (int i = 0; i < 9; ++i)
        core().ColAttr(2)[std::size_t(i)] = TColAttr{0xFF0000, fsUnderline, 1};
    for (int i = 0; i < 9; ++i)
        core().ColAttr(3)[std::size_t(i)] = TColAttr{0xFF0000, fsUnderline, 1};
    const struct {
        const char* name;
        QPoint point;
        TPoint from, to;
    } cases[] = {
        {"inside an alphanumeric word", At(0, 6, 1), {3, 0}, {9, 0}},
        {"on the word's first letter", At(0, 3, 1), {3, 0}, {9, 0}},
        {"one Japanese character", At(1, 2, 1), {2, 1}, {4, 1}},
        {"a highlighted run folded over two rows", At(2, 4, 1), {0, 2}, {9, 3}},
    };
    for (const auto& c : cases) {
        int dbl = 0;
        ed->OnDblClick = [&] { ++dbl; };
        DoubleClick(c.point);
        EXPECT_EQ(core().SelArea().SelStart(), c.from) << c.name;
        EXPECT_EQ(core().SelArea().SelEnd(), c.to) << c.name;
        EXPECT_EQ(dbl, 1) << c.name;
    }
    DoubleClick(At(0, 2, 1)); // a space selects nothing
    EXPECT_FALSE(core().SelArea().HasSel());
}

TEST_F(WidgetMouse, AutomaticScrollingWhileDraggingReachesTheEnd) {
    LongDocument(60);
    Press(At(0, 1, 1));
    // Two row heights under the text area, in the column of the press, so only the vertical
    // position asks for scrolling.
    const QPoint below(At(0, 1, 1).x(), ed->TextRect().Bottom + 2 * ed->RowHeight());
    Move(below, Qt::LeftButton);
    ASSERT_TRUE(ed->AutoScrolling());
    // The steps are taken directly instead of waiting for time to pass. The bound of 200 is ample
    // for 60 rows and keeps a scroll that does not stop from hanging the test.
    for (int i = 0; i < 200 && ed->AutoScrolling(); ++i)
        ed->AutoScrollStep();
    EXPECT_FALSE(ed->AutoScrolling());
    EXPECT_EQ(core().SelArea().ActivePos.Y, 59);
    EXPECT_GE(core().TopRow() + core().VisibleRowCount(), 59);
    Release(below);
    // The anchor still names the cell of the press, although that row has long been scrolled out
    // of view.
    EXPECT_EQ(core().SelArea().AnchorPos, (TPoint{1, 0}));
    // And back up, dragging above the text.
    Press(At(core().TopRow() + 2, 1, 1));
    Move(QPoint(40, -3 * ed->RowHeight()), Qt::LeftButton);
    for (int i = 0; i < 200 && ed->AutoScrolling(); ++i)
        ed->AutoScrollStep();
    EXPECT_EQ(core().TopRow(), 0);
    EXPECT_EQ(core().SelArea().SelStart().Y, 0);
    Release(QPoint(40, -3 * ed->RowHeight()));
}

TEST_F(WidgetMouse, ScrollBarsFollowTheDocument) {
    Rows("short");
    EXPECT_FALSE(ed->VScrollVisible());
    LongDocument(100);
    EXPECT_TRUE(ed->VScrollVisible());
    EXPECT_EQ(ed->VerticalBar()->pageStep(), core().VisibleRowCount());
    // The largest value is the top row that still fills the window: with 20 visible rows out of
    // 100 it is 80.
    EXPECT_EQ(ed->VerticalBar()->maximum(), 99 - core().VisibleRowCount() + 1);
    ed->SetTopRow(10);
    EXPECT_EQ(ed->VerticalBar()->value(), 10);
    // The document is still too long for the window, but the setting alone keeps the vertical bar
    // away.
    ed->SetScrollBars(ssHorizontal);
    EXPECT_FALSE(ed->VScrollVisible());
    ed->SetScrollBars(ssBoth);
    // The horizontal bar is there while the wrap width does not fit.
    ed->resize(200, 300);
    QApplication::processEvents();
    EXPECT_TRUE(ed->HScrollVisible());
    ed->resize(1200, 300);
    QApplication::processEvents();
    ed->SetLeftCol(0);
    EXPECT_FALSE(ed->HScrollVisible());
}

TEST_F(WidgetMouse, ScrollStepsAccelerateUntilTheBurstEnds) {
    LongDocument(100);
    Key(Qt::Key_Right); // a key press ends any burst
    std::vector<int> steps;
    for (int i = 0; i < 3; ++i) {
        const int top = core().TopRow();
        Wheel(-120);
        steps.push_back(core().TopRow() - top);
    }
    // The first notch scrolls one row and those that follow in the same burst two each.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 2}));
    // The host's handler takes the wheel over.
    ed->OnMouseWheel = [](Qt::KeyboardModifiers, int, QPoint, bool& handled) { handled = true; };
    const int top = core().TopRow();
    Wheel(-120);
    EXPECT_EQ(core().TopRow(), top);
}

TEST_F(WidgetMouse, PageDownInTheBarOfAFullWindowStaysAtTheTop) {
    // As many rows as the window shows, so a page down has nowhere to go.
    LongDocument(core().VisibleRowCount());
    ed->VScroll(sbPageDown);
    EXPECT_EQ(core().TopRow(), 0);
    // The first scroll action is ended before the second document is set up.
    ed->VScroll(sbEndScroll);
    LongDocument(3 * core().VisibleRowCount());
    ed->VScroll(sbPageDown);
    // With three windows of text, a page down moves by exactly one window.
    EXPECT_EQ(core().TopRow(), core().VisibleRowCount());
}

TEST_F(WidgetMouse, HorizontalLineScrollsShiftThePixels) {
    Rows(std::string(300, 'x'));
    ed->HScroll(sbLineRight);
    EXPECT_EQ(core().LeftCol(), 1);
    ed->HScroll(sbLineLeft);
    EXPECT_EQ(core().LeftCol(), 0);
    // A step left at column 0 stays there and does not go negative.
    ed->HScroll(sbLineLeft);
    EXPECT_EQ(core().LeftCol(), 0);
    ed->HScroll(sbPageRight);
    // A page keeps two columns of the old view on screen, hence the 2.
    EXPECT_EQ(core().LeftCol(), core().VisibleColCount() - 2);
    // A shift repaints the uncovered cells only.
    QApplication::processEvents();
    // Paints still waiting are done before the count is reset, so it covers the next shift alone.
    ed->ResetRowsPainted();
    ed->HScroll(sbLineRight);
    QApplication::processEvents();
    EXPECT_EQ(core().LeftCol(), core().VisibleColCount() - 1);
    EXPECT_EQ(ed->RowsPainted(), 1);
}

TEST_F(WidgetMouse, IndentDragShiftsTheSelectedRowsAndStaysClearOfTheWrapColumn) {
    ed->SetViewOpt(ed->ViewOpt() | voColIndicate);
    Rows("abc\r|def\r|ghi");
    core().RowAttr(0).Indent = 2;
    core().RowAttr(1).Indent = 4;
    // Row 1 now has the smaller wrap column of the two selected rows and sets the limit for the
    // drag.
    core().RowAttr(1).WrapPos = 20;
    Press(Margin(0));
    Move(Margin(1), Qt::LeftButton);
    Release(Margin(1));
    ASSERT_EQ(core().SelArea().LastRow(), 1);
    // The handle of the first selected row's indent sits at its indent column.
    auto ruler = [&](int col) { return QPoint(Cells(0, col).left() + 1, ed->RowHeight() / 2); };
    Move(ruler(2));
    Press(ruler(2));
    ASSERT_EQ(ed->MouseMode(), mmIndentDrag);
    Move(ruler(40), Qt::LeftButton);
    // The smallest wrap column is 20, so the line stops at 20 - 8 = 12 although the pointer is at
    // 40.
    EXPECT_EQ(core().SelArea().DragCol, 12); // 8 short of the smallest wrap column
    Move(ruler(5), Qt::LeftButton);
    Release(ruler(5));
    // The drag from 2 to 5 is a shift of 3 applied to each selected row: 2 becomes 5 and 4 becomes
    // 7. Row 2 is not selected and keeps 0.
    EXPECT_EQ(core().RowAttr(0).Indent, 5);
    EXPECT_EQ(core().RowAttr(1).Indent, 7);
    EXPECT_EQ(core().RowAttr(2).Indent, 0);
    // One undo brings both rows back.
    ed->Undo();
    EXPECT_EQ(core().RowAttr(0).Indent, 2);
    EXPECT_EQ(core().RowAttr(1).Indent, 4);
    // Read-only: the line is shown but nothing changes.
    ed->SetReadOnly(true);
    Move(ruler(2));
    Press(ruler(2));
    Move(ruler(6), Qt::LeftButton);
    Release(ruler(6));
    EXPECT_EQ(core().RowAttr(0).Indent, 2);
}

TEST_F(WidgetMouse, CursorShapesFollowThePointer) {
    ed->SetViewOpt(ed->ViewOpt() | voColIndicate);
    Rows("abc\r|def");
    const QPoint rulerWrap(Cells(0, 60).left() + 1, ed->RowHeight() / 2);
    const struct {
        const char* name;
        QPoint point;
        Qt::CursorShape shape;
    } cases[] = {
        {"text", At(0, 1, 1), Qt::IBeamCursor},
        {"left margin", Margin(1), Qt::BitmapCursor},
        {"ruler without a row selection", rulerWrap, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        Move(c.point);
        EXPECT_EQ(ed->cursor().shape(), c.shape) << c.name;
    }
    // The same ruler point that showed the arrow above shows the sizing cursor once a row is
    // selected, because only then is there a handle to drag.
    Click(Margin(0));
    Move(rulerWrap);
    EXPECT_EQ(ed->cursor().shape(), Qt::SizeHorCursor);
    // The row cursor is the mirrored arrow with its hot spot at the tip.
    Move(Margin(1));
    EXPECT_EQ(ed->cursor().hotSpot(), QPoint(10, 0));
    EXPECT_EQ(ed->cursor().pixmap().size(), QSize(32, 32));
}

} // namespace
} // namespace kolm::test
