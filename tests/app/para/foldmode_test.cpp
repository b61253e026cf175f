// Switching the fold mode: options, scroll bars, joining and re-folding, the caret's paragraph and
// the modified state; and the window-edge fold column.
#include "FakeUi.h"

#include <DocFixture.h>

#include <app/para/FoldMode.h>
#include <app/para/ParaFrame.h>

#include <gtest/gtest.h>

using namespace kolm;
using namespace kolm::para;
using kolm::test::Describe;
using kolm::test::SetRows;
using kolm::test::TFakeUi;

namespace {

// Folds a fresh copy with the editor's own RefoldAll, so the tests compare against its layout and
// need no rows written out by hand.
std::string FoldedLayoutOf(const std::string& unfoldedDesc, int width) {
    TREDaruCore ref;
    ref.SetDefWrapPos(width);
    SetRows(ref, unfoldedDesc);
    ref.RefoldAll();
    return Describe(ref);
}

} // namespace

TEST(FoldMode, WindowFoldColumn) {
    const struct {
        const char* name;
        // The wanted columns fit the space left, divided by the cell width and rounded down, less
        // 1: (800 - 20 - 16) / 8 gives 95, so 94. Fold marks take two more. At 60 wide only 2
        // columns would remain, below the minimum of 3, so the old column 60 stays, as it does for
        // a cell width of 0.
        TFoldGeometry g;
        int want;
    } cases[] = {
        {"vertical bar", {800, 20, 8, true, 16, false}, 94},
        {"vertical bar and fold marks", {800, 20, 8, true, 16, true}, 92},
        {"no vertical bar", {800, 20, 8, false, 16, false}, 96},
        {"cell width not known", {800, 20, 0, true, 16, false}, 60},
        {"too narrow keeps the old column", {60, 20, 8, true, 16, false}, 60},
        {"exactly 3 columns", {52, 20, 8, false, 16, false}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowFoldColumn(c.g, 60), c.want);
    }
}

TEST(FoldMode, ParagraphIndexOfRow) {
    TREDaruCore ed;
    SetRows(ed, "ab|c\r|d\r|e|f|g");
    // The first entry is for row -1, which counts as paragraph 0; hence the index r + 1 below.
    const int want[] = {0, 0, 0, 1, 2, 2, 2};
    for (int r = -1; r < ed.RowCount(); ++r)
        EXPECT_EQ(ParagraphIndexOfRow(ed, r), want[r + 1]) << "row " << r;
}

TEST(FoldMode, DontFoldJoinsAndPutsTheCaretAtItsParagraphStart) {
    TREDaruCore ed;
    ed.SetDefWrapPos(4);
    SetRows(ed, "abc|def\r|ghi|jk\r|lmn\r|");
    ed.SetVisibleRowCount(2);
    ed.SetCaretPos({1, 3}); // on "jk", in the second paragraph
    // Row 2 begins the second paragraph, which is row 1 once the rows are joined. The view must
    // follow it there, and the caret goes to its column 0.
    ed.SetTopRow(2);
    TFakeUi ui;
    ui.Bars = TScrollBars::Vertical;
    DontFold(ed, ui);
    EXPECT_FALSE(ed.HasOption(aoAutoFormat));
    EXPECT_EQ(Describe(ed), "abcdef\r|ghijk\r|lmn\r|");
    EXPECT_EQ(ed.CaretPos(), (TPoint{0, 1}));
    EXPECT_EQ(ed.TopRow(), 1);
    EXPECT_EQ(ui.Bars, TScrollBars::Both);
    EXPECT_FALSE(ed.UpdateLocked());
    EXPECT_EQ(ui.BusyDepth, 0);
}

TEST(FoldMode, FoldAtFoldsEveryRowAndKeepsTheCaretOnItsCharacter) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        TREDaruCore ed;
        ed.SetOptions(ed.Options() & ~aoAutoFormat);
        SetRows(ed, "abcdefgh\r|ijklmnop\r|q");
        // Folding moves "n" to another row and column, so the check below looks up the character
        // at the caret and not a fixed position.
        ed.SetCaretPos({5, 1}); // before "n"
        TFakeUi ui;
        FoldAt(ed, ui, mode, 4);
        EXPECT_TRUE(ed.HasOption(aoAutoFormat));
        EXPECT_EQ(ed.DefWrapPos(), 4);
        EXPECT_EQ(ui.Bars, mode == 1 ? TScrollBars::Vertical : TScrollBars::Both);
        EXPECT_EQ(Describe(ed), FoldedLayoutOf("abcdefgh\r|ijklmnop\r|q", 4));
        const TPoint c = ed.CaretPos();
        EXPECT_EQ(ed.Rows(c.Y)[std::size_t(ed.CaretPosToTextPos(c))], 'n');
        EXPECT_FALSE(ed.Edited());
    }
}

TEST(FoldMode, RefoldingNeverCountsAsAChange) {
    TREDaruCore ed;
    SetRows(ed, "abcdefgh\r|");
    TFakeUi ui;
    RefoldAt(ed, ui, 4);
    EXPECT_FALSE(ed.Edited());
    ed.SetCaretPos({0, 0});
    ed.InsertText("x");
    // Without a change that really counted, the last check would prove nothing.
    ASSERT_TRUE(ed.Edited());
    RefoldAt(ed, ui, 5);
    EXPECT_TRUE(ed.Edited());
}

TEST(FoldMode, WindowEdgeToNoneAndBackKeepsRowsAndParagraph) {
    TREDaruCore ed;
    ed.SetDefWrapPos(5);
    SetRows(ed, "abcdefghijkl\r|mnopqrstu\r|vw");
    TFakeUi ui;
    SwitchFoldMode(ed, ui, 1, 5);
    // Taken after the first switch, because the document was set up unfolded.
    const std::string folded = Describe(ed);
    // At width 5 row 4 is "rstu", the second piece of its paragraph. The column is lost on
    // joining, but the paragraph must survive both switches.
    ed.SetCaretPos({1, 4}); // inside the second paragraph
    SwitchFoldMode(ed, ui, 0, 5);
    EXPECT_EQ(Describe(ed), "abcdefghijkl\r|mnopqrstu\r|vw");
    EXPECT_EQ(ed.CaretPos(), (TPoint{0, 1}));
    SwitchFoldMode(ed, ui, 1, 5);
    EXPECT_EQ(Describe(ed), folded);
    EXPECT_EQ(ParagraphIndexOfRow(ed, ed.CaretPos().Y), 1);
    EXPECT_NO_THROW(ed.CheckInvariants());
}
