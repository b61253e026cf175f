// The main window's key-down and wheel handlers on the editor: leaving a whole-row selection with
// the arrows, Page Down on the last screen, wheel notches with the burst acceleration.
#include "CommandsFixture.h"

namespace kolm::test {
namespace {

class InputTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        paraui::InstallEditorHooks(*ed);
    }
    void SelectRows(int anchor, int active) {
        TSelArea& sel = core().SelArea();
        sel.SetRowAnchor(anchor);
        sel.SetRowActive(active);
        core().RecalcRowSelLimits();
        core().UpdateSelState();
    }
};

struct TRowSelCase {
    const char* Name;
    int Key;
    int Anchor, Active;
    TPoint Caret;
};

TEST_F(InputTest, ArrowsLeaveARowSelectionAtItsEdges) {
    // Rows "row0\r" ... "row11\r" and the empty last row 12.
    const TRowSelCase cases[] = {
        {"Down goes to the row after the last", Qt::Key_Down, 5, 7, {0, 8}},
        {"Up goes to the row above the first", Qt::Key_Up, 5, 7, {0, 4}},
        {"Left goes to the start of the first", Qt::Key_Left, 5, 7, {0, 5}},
        {"Right stops before the last row's paragraph end", Qt::Key_Right, 5, 7, {4, 7}},
        {"a selection made upwards behaves the same", Qt::Key_Down, 7, 5, {0, 8}},
        {"Right on the empty last row stays at its start", Qt::Key_Right, 10, 12, {0, 12}},
        {"Down on the empty last row stays on it", Qt::Key_Down, 10, 12, {0, 12}},
    };
    for (const TRowSelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NumberedRows(12);
        core().SetCaretPos({2, 1});
        SelectRows(c.Anchor, c.Active);
        ed->KeyDown(c.Key, Qt::NoModifier);
        EXPECT_EQ(core().CaretPos(), c.Caret);
        EXPECT_FALSE(core().SelArea().HasRowSel());
        EXPECT_FALSE(core().SelArea().Selected);
    }
}

TEST_F(InputTest, ModifiedArrowsAndOtherKeysLeaveTheRowSelectionToTheEditor) {
    NumberedRows(12);
    SelectRows(5, 7);
    EXPECT_FALSE(paraui::EditorKeyDown(*ed, Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_FALSE(paraui::EditorKeyDown(*ed, Qt::Key_Down, Qt::ControlModifier));
    EXPECT_FALSE(paraui::EditorKeyDown(*ed, Qt::Key_Home, Qt::NoModifier));
    EXPECT_TRUE(core().SelArea().HasRowSel());
    EXPECT_EQ(core().SelArea().FirstRow(), 5);
    EXPECT_EQ(core().SelArea().LastRow(), 7);
    // A keypad arrow is a plain arrow.
    EXPECT_FALSE(paraui::EditorKeyDown(*ed, Qt::Key_Down, Qt::KeypadModifier));
    EXPECT_FALSE(core().SelArea().HasRowSel());
}

struct TPageDownCase {
    const char* Name;
    const char* Doc;
    TPoint Caret;
    TPoint Expected;
};

TEST_F(InputTest, PageDownWithTheEndOnScreenGoesToTheLastRow) {
    const TPageDownCase cases[] = {
        {"column kept on a long enough last row", "abcdef\r|ghijkl\r|mnopqr", {3, 0}, {3, 2}},
        {"column cut to a short last row", "abcdef\r|ghijkl\r|mn", {5, 1}, {2, 2}},
        {"on the empty last row after a final line end", "abcdef\r|ghijkl\r|", {4, 0}, {0, 2}},
        {"already on the last row", "abcdef\r|ghijkl", {1, 1}, {1, 1}},
    };
    for (const TPageDownCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rows(c.Doc);
        core().SetCaretPos(c.Caret);
        ed->KeyDown(Qt::Key_PageDown, Qt::NoModifier);
        EXPECT_EQ(core().CaretPos(), c.Expected);
        EXPECT_EQ(core().TopRow(), 0);
    }
}

TEST_F(InputTest, PageDownElsewhereIsTheEditorsOwn) {
    NumberedRows(100);
    const int vrc = core().VisibleRowCount();
    ASSERT_LT(vrc, 50);
    core().SetCaretPos({2, 1});
    EXPECT_FALSE(paraui::EditorKeyDown(*ed, Qt::Key_PageDown, Qt::NoModifier));
    EXPECT_EQ(core().CaretPos(), (TPoint{2, 1}));

    // From the last screen the caret goes to the empty last row, whatever its column was.
    ed->SetTopRow(101 - vrc + 1);
    core().SetCaretPos({3, 99});
    ed->KeyDown(Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_EQ(core().CaretPos(), (TPoint{0, 100}));
}

TEST_F(InputTest, WheelNotchesScrollLinesWithTheBurstAcceleration) {
    NumberedRows(100);
    ed->SetAccelRate(2);
    ed->VScroll(sbEndScroll); // a key press ends the burst

    // Notch by notch: 1, 2, 2 rows down, then back up at the burst's speed.
    const std::pair<int, int> steps[] = {{-120, 1}, {-120, 3}, {-120, 5}, {120, 3}};
    for (const auto& [delta, top] : steps) {
        Wheel(delta);
        EXPECT_EQ(core().TopRow(), top) << "after delta " << delta;
    }
    EXPECT_EQ(ed->AccelRate(), 2);

    // Three notches in one event are three messages; the widget does not scroll them again.
    ed->SetTopRow(0);
    ed->VScroll(sbEndScroll);
    Wheel(-360);
    EXPECT_EQ(core().TopRow(), 5);
    EXPECT_EQ(ed->AccelRate(), 2);
}

TEST_F(InputTest, PartNotchesAddUpInOneDirection) {
    NumberedRows(100);
    ed->SetAccelRate(1);
    ed->VScroll(sbEndScroll);
    Wheel(-60);
    EXPECT_EQ(core().TopRow(), 0);
    Wheel(-60);
    EXPECT_EQ(core().TopRow(), 1);
    // A turn of direction drops the half notch before it.
    Wheel(-60);
    Wheel(60);
    EXPECT_EQ(core().TopRow(), 1);
    Wheel(60);
    EXPECT_EQ(core().TopRow(), 0);
}

} // namespace
} // namespace kolm::test
