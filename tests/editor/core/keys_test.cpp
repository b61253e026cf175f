// The key commands and typed control characters of the core: caret moves by rows, pages and to
// the ends with the view following, and the editing keys, each checked for rows, caret and undo.
#include <DocFixture.h>

#include <gtest/gtest.h>

using namespace kolm;
using kolm::test::Describe;
using kolm::test::SetRows;
using kolm::test::Sjis;

namespace {

// Gives a position as text, column first, so that a failed comparison prints both numbers: {5, 1}
// becomes "(5, 1)". Rows and columns count from 0.
std::string Where(TPoint p) {
    return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
}

// Rows "r0\r|r1\r|..." for a document of n paragraphs.
std::string Numbered(int n) {
    // The bar separates rows and so goes before each row except the first. For n = 3 the result is
    // "r0\r|r1\r|r2\r", whose last row has index 2.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? "|r" : "r") + std::to_string(i) + "\r";
    return s;
}

// Writes the row records directly instead of running an editing command. The tables rely on this
// leaving nothing to undo, because they expect the key under test to be the one step there is.
void SetIndent(TREDaruCore& ed, int indent) {
    for (int r = 0; r < ed.RowCount(); ++r)
        ed.RowAttr(r).Indent = std::int16_t(indent);
}

// BackSpace as the widget sends it: its keys run as key commands.
void BackSpace(TREDaruCore& ed) {
    ed.BackSpace([&ed](TKeyCommand c) { ed.RunKeyCommand(c); });
}

// One caret move. Columns are cells of the view and include the indent, so with an indent of 4 the
// text starts at column 4. The fields top and toTop are the first visible row before and after.
// The field acts is the result expected from RunKeyCommand: a move that stays put at an edge still
// counts as acting, and just the End key below the last row expects false.
struct MoveCase {
    const char* name;
    std::string rows;
    int indent; // of every row
    bool freeCaret;
    int visibleRows;
    int top;
    TPoint from;
    TKeyCommand command;
    TPoint to;
    int toTop;
    bool acts = true;
};

} // namespace

TEST(KeyMoves, Table) {
    using enum TKeyCommand;
    // Each of the three characters takes two bytes in Shift-JIS and two columns here, so this text
    // ends at column 6 and its odd columns fall on second bytes.
    const std::string a = Sjis("あいう");
    // A page is the visible row count: PageDown with 10 rows goes from row 2 to 12 and the top
    // from 0 to 10. Near the end, 25 + 10 is held at row 29, and the top becomes 21, so one line
    // stays free below the last row. The same margin explains why moving from row 8 to 9 scrolls
    // although rows 0 to 9 were visible. In the case with a tab and an indent of 2, the a takes
    // column 2, the tab columns 3 to 5 and the b column 6, which puts the end at 7.
    const MoveCase cases[] = {
        {"UpKeepsTheColumn", "abcdef\r|ab", 0, false, 20, 0, {5, 1}, RowUp, {5, 0}, 0},
        {"UpOnTheFirstRowStays", "abc", 0, false, 20, 0, {2, 0}, RowUp, {2, 0}, 0},
        {"UpAtTheTopOfTheViewScrollsOneRow", Numbered(30), 0, false, 10, 5, {1, 5}, RowUp, {1, 4}, 4},
        {"DownKeepsTheColumnPastAShortRow", "abcdef\r|ab", 0, false, 20, 0, {5, 0}, RowDown, {5, 1}, 0},
        {"DownOnTheLastRowStays", "ab\r|cd", 0, false, 20, 0, {1, 1}, RowDown, {1, 1}, 0},
        {"DownOnTheLastRowGoesBelowWithAFreeCaret", "ab\r|cd", 0, true, 20, 0, {1, 1}, RowDown, {1, 2}, 0},
        {"DownNearTheBottomScrollsOneRow", Numbered(30), 0, false, 10, 0, {1, 8}, RowDown, {1, 9}, 1},
        {"DownOntoATrailByteKeepsTheColumn", "abcd\r|" + a, 0, false, 20, 0, {3, 0}, RowDown, {3, 1}, 0},
        {"PageUp", Numbered(30), 0, false, 10, 15, {2, 18}, PageUp, {2, 8}, 5},
        {"PageUpStopsAtTheStart", Numbered(30), 0, false, 10, 3, {2, 4}, PageUp, {2, 0}, 0},
        {"PageDown", Numbered(30), 0, false, 10, 0, {1, 2}, PageDown, {1, 12}, 10},
        {"PageDownStopsOnTheLastRow", Numbered(30), 0, false, 10, 15, {1, 25}, PageDown, {1, 29}, 21},
        {"PageDownInAShortDocument", Numbered(5), 0, false, 10, 0, {1, 1}, PageDown, {1, 4}, 0},
        {"PageDownOnTheLastRowStays", Numbered(5), 0, false, 10, 0, {1, 4}, PageDown, {1, 4}, 0},
        {"HomeToTheIndent", "abc\r|defgh", 4, false, 20, 0, {7, 1}, RowStart, {4, 1}, 0},
        {"HomeBelowTheLastRow", "abc", 0, true, 20, 0, {3, 2}, RowStart, {0, 2}, 0},
        {"CtrlHomeToTheFirstRowsIndent", "abc\r|def", 2, false, 20, 0, {4, 1}, DocumentStart, {2, 0}, 0},
        {"EndOfAParagraphStopsOnTheCr", "abc\r|de", 0, false, 20, 0, {0, 0}, RowEnd, {3, 0}, 0},
        {"EndOfAFoldedRowOfWideCharacters", a + "|x", 0, false, 20, 0, {0, 0}, RowEnd, {6, 0}, 0},
        {"EndAfterATabAndTheIndent", "a\tb", 2, false, 20, 0, {2, 0}, RowEnd, {7, 0}, 0},
        {"EndAtTheDocumentEnd", "abc\r|de", 0, false, 20, 0, {0, 1}, RowEnd, {2, 1}, 0},
        {"EndBelowTheLastRowDoesNothing", "abc", 0, true, 20, 0, {1, 3}, RowEnd, {1, 3}, 0, false},
        {"CtrlEndToTheDocumentEnd", "abc\r|de", 1, false, 20, 0, {0, 0}, DocumentEnd, {3, 1}, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, c.rows);
        SetIndent(ed, c.indent);
        // Added to the options already set, so the case differs from the others by the free caret
        // alone.
        if (c.freeCaret) ed.SetOptions(ed.Options() | aoFreeCaret);
        ed.SetVisibleRowCount(c.visibleRows);
        ed.SetTopRow(c.top);
        ed.PutCaret(c.from);
        // Kept for the last check of the loop: a caret command must leave the text and its folding
        // as they were.
        const std::string rows = Describe(ed);
        EXPECT_EQ(ed.RunKeyCommand(c.command), c.acts);
        EXPECT_EQ(Where(ed.CaretPos()), Where(c.to));
        EXPECT_EQ(ed.TopRow(), c.toTop);
        EXPECT_EQ(Describe(ed), rows);
    }
}

// The wide characters cover columns 0-1 and 2-3, so column 3 is a second byte. Moving down keeps
// column 3, and the separate snap call then corrects it: to 2 the first time and to 4 the next.
// Alternating keeps a run of row moves from drifting to one side.
TEST(KeyMoves, RowMovesOntoASecondByteSnapOffItAlternatingLeftAndRight) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|" + Sjis("あい") + "\r|abc\r|" + Sjis("あい"));
    // Fixes the direction of the first snap, on which both expected columns depend.
    ed.SetTrailSnapLeft(true);
    ed.PutCaret({3, 0});
    ed.RunKeyCommand(TKeyCommand::RowDown);
    ed.SnapCaretOffTrail();
    EXPECT_EQ(Where(ed.CaretPos()), Where({2, 1}));
    ed.PutCaret({3, 2});
    ed.RunKeyCommand(TKeyCommand::RowDown);
    ed.SnapCaretOffTrail();
    EXPECT_EQ(Where(ed.CaretPos()), Where({4, 3}));
    ed.SnapCaretOffTrail(); // on a character's start it stays
    EXPECT_EQ(Where(ed.CaretPos()), Where({4, 3}));
}

TEST(KeyMoves, HomeBringsBackTheFirstColumnAndShiftSelects) {
    TREDaruCore ed;
    SetRows(ed, "abcdefgh\r|xy");
    // Scrolls the first five columns out of view, so that Home has to bring back the view as well
    // as move the caret.
    ed.SetLeftCol(5);
    ed.PutCaret({7, 0});
    ed.RunKeyCommand(TKeyCommand::RowStart);
    EXPECT_EQ(ed.LeftCol(), 0);
    // Shift with a move anchors a selection at the caret; its moving end then follows the caret.
    ed.ShiftKey(true);
    // Shift is reported again before the next move, and the anchor must stay at (0, 0) when that
    // happens. The caret goes to (0, 1) here and to (2, 1) with End.
    ed.RunKeyCommand(TKeyCommand::RowDown);
    ed.ShiftKey(true);
    ed.RunKeyCommand(TKeyCommand::RowEnd);
    EXPECT_EQ(Where(ed.SelArea().SelEnd()), Where({2, 1}));
    // The paragraph end is a lone "\r" in the row but comes out as "\r\n" in the selected text.
    EXPECT_EQ(ed.SelText(), "abcdefgh\r\nxy");
    // A new Shift selection, once the last one ended, starts at the caret again.
    ed.SetKeySelecting(false);
    ed.ShiftKey(true);
    ed.RunKeyCommand(TKeyCommand::CaretLeft);
    // The caret stood at (2, 1) and moved to (1, 1). Had the old anchor at (0, 0) survived, the
    // text would start with the whole first row.
    EXPECT_EQ(ed.SelText(), "y");
}

namespace {

enum class Key { Delete, Cut, BackSpace, Tab, Enter, Unindent };

// One key press with the document and caret expected after it. The trailing fields have defaults,
// so a case names them just when it needs an indent or a selection. A selTo equal to a default
// TPoint counts as not set, so a selection that should end at such a point cannot be written here.
struct EditCase {
    const char* name;
    std::string rows;
    TREDaruOptions options; // beside aoAutoFormat
    TPoint from;
    Key key;
    std::string expect;
    TPoint to;
    int indent = 0;   // of every row
    int selRows = -1; // rows 0 .. selRows selected whole
    TPoint selTo{};   // a character selection from `from`, when set
};

// Sends a key along its own route into the core: some as key commands, Tab and Enter as typed
// characters, and BackSpace through the callback helper above. Results of RunKeyCommand are
// dropped, so the table judges a key by its effect on the document.
void Press(TREDaruCore& ed, Key key) {
    switch (key) {
    case Key::Delete:
        ed.RunKeyCommand(TKeyCommand::Delete);
        break;
    case Key::Cut:
        ed.RunKeyCommand(TKeyCommand::CutOrDelete);
        break;
    case Key::BackSpace:
        BackSpace(ed);
        break;
    case Key::Tab:
        ed.TypeTab();
        break;
    case Key::Enter:
        ed.TypeEnter();
        break;
    case Key::Unindent:
        ed.RunKeyCommand(TKeyCommand::Unindent);
        break;
    }
}

} // namespace

TEST(KeyEdits, Table) {
    using enum Key;
    // The last one is the full-width space, which like the two letters takes two bytes and two
    // columns.
    const std::string a = Sjis("あ"), i = Sjis("い"), sp = Sjis("　");
    const TREDaruOptions none = 0;
    // The fold width is 6. Deleting the a of "abcdef" leaves five columns, so the g from below
    // moves up; after "bcd" and a wide character, also five, the next wide character would need
    // column 7 and stays below. Tab stops show in the space cases: from column 1 three spaces
    // reach column 4, and from column 3, with an indent of 2, one space does. Enter at column 1 of
    // "   ab" copies the single blank left of the caret, which joins the two blanks moved down to
    // make three again.
    const EditCase cases[] = {
        {"DeleteOneByte", "abc", none, {1, 0}, Delete, "ac", {1, 0}},
        {"DeleteAWideCharacter", "x" + a + "y", none, {1, 0}, Delete, "xy", {1, 0}},
        {"DeleteInsideATabSpanTakesTheTab", "a\tb", none, {2, 0}, Delete, "ab", {2, 0}},
        {"DeleteTheCrJoinsTheNextParagraph", "ab\r|cd", none, {2, 0}, Delete, "abcd", {2, 0}},
        {"DeleteAtTheDocumentEndDoesNothing", "ab\r|cd", none, {2, 1}, Delete, "ab\r|cd", {2, 1}},
        {"DeletePastTheRowEndDoesNothing", "ab\r|cd", none, {5, 0}, Delete, "ab\r|cd", {5, 0}},
        {"DeleteOnAFoldedRowPullsTheNextRowUp", "abcdef|gh\r|", none, {0, 0}, Delete, "bcdefg|h\r|", {0, 0}},
        {"DeleteLeavesAWideCharacterThatDoesNotFitBelow",
         "abcd" + a + "|" + i + "\r|",
         none,
         {0, 0},
         Delete,
         "bcd" + a + "|" + i + "\r|",
         {0, 0}},
        {"DeleteTheCharacterSelection", "abcdef", none, {1, 0}, Delete, "aef", {1, 0}, 0, -1, {4, 0}},
        {"DeleteTheRowSelection", "ab\r|cd\r|ef", none, {0, 0}, Delete, "ef", {0, 0}, 0, 1},
        {"BackSpaceOneByte", "abc", none, {2, 0}, BackSpace, "ac", {1, 0}},
        {"BackSpaceAWideCharacter", a + i, none, {4, 0}, BackSpace, a, {2, 0}},
        {"BackSpaceAtTheStartDoesNothing", "abc", none, {0, 0}, BackSpace, "abc", {0, 0}},
        {"BackSpaceAtTheIndentOfTheFirstRowDoesNothing", "abc", none, {2, 0}, BackSpace, "abc", {2, 0}, 2},
        {"BackSpaceJoinsTheParagraphAbove", "ab\r|cd", none, {0, 1}, BackSpace, "abcd", {2, 0}},
        {"BackSpaceFromAFoldedRowTakesTheLastCharacterAbove",
         "abcdef|gh",
         none,
         {0, 1},
         BackSpace,
         "abcdeg|h",
         {5, 0}},
        {"BackSpaceFromAFoldedRowTakesAWideCharacterAbove",
         "ab" + a + a + "|c",
         none,
         {0, 1},
         BackSpace,
         "ab" + a + "c",
         {4, 0}},
        {"BackSpaceTheSelection", "abcdef", none, {1, 0}, BackSpace, "aef", {1, 0}, 0, -1, {4, 0}},
        {"BackSpaceTheRowSelection", "ab\r|cd\r|ef", none, {0, 0}, BackSpace, "ef", {0, 0}, 0, 1},
        {"TabInsertsATab", "ab", none, {1, 0}, Tab, "a\tb", {4, 0}},
        {"TabAsSpacesToTheNextStop", "ab", aoTabToSp, {1, 0}, Tab, "a   b", {4, 0}},
        {"TabAsSpacesCountsTheIndent", "ab", aoTabToSp, {3, 0}, Tab, "a b", {4, 0}, 2},
        {"EnterWithoutAutoIndent", "  ab", none, {4, 0}, Enter, "  ab\r|", {0, 1}},
        {"EnterKeepsLeadingBlanks", " \ta", aoAutoIndent, {5, 0}, Enter, " \ta\r| \t", {4, 1}},
        {"EnterTakesBlanksOnlyUpToTheCaret", "   ab", aoAutoIndent, {1, 0}, Enter, " \r|   ab", {1, 1}},
        {"EnterFullWidthSpacesWithJapaneseIndent",
         sp + "ab",
         aoAutoJpnIndent,
         {4, 0},
         Enter,
         sp + "ab\r|" + sp,
         {2, 1}},
        {"EnterFullWidthSpacesNeedJapaneseIndent",
         sp + "ab",
         aoAutoIndent,
         {4, 0},
         Enter,
         sp + "ab\r|",
         {0, 1}},
        {"EnterMixedBlanksWithJapaneseIndent",
         " " + sp + "\tx",
         aoAutoJpnIndent,
         {5, 0},
         Enter,
         " " + sp + "\tx\r| " + sp + "\t",
         {4, 1}},
        {"EnterPastTheEndPadsNothing", "ab", aoFreeCaret, {5, 0}, Enter, "ab\r|", {0, 1}},
        {"UnindentAtTheTextStart", "ab\r|cd", none, {6, 1}, Unindent, "ab\r|cd", {2, 1}, 6},
        {"UnindentInsideTheTextDoesNothing", "ab\r|cd", none, {7, 1}, Unindent, "ab\r|cd", {7, 1}, 6},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        ed.SetDefWrapPos(6);
        SetRows(ed, c.rows);
        SetIndent(ed, c.indent);
        // Replaces the options instead of adding to them, so each case runs with folding and just
        // the options it names.
        ed.SetOptions(aoAutoFormat | c.options);
        ed.PutCaret(c.from);
        if (c.selRows >= 0) {
            // A row selection and a character selection are set through separate anchors, and the
            // table gives a case at most one of them.
            ed.SelArea().SetRowAnchor(0);
            ed.SelArea().SetRowActive(c.selRows);
        }
        if (c.selTo != TPoint{}) {
            ed.SelArea().SetAnchorPos(c.from);
            ed.SelArea().SetActivePos(c.selTo);
        }
        // Taken after all the setup, so that undo is compared with the state just before the key.
        const std::string before = Describe(ed);
        // A key that switches an option or the insert mode to do its work has to put it back; both
        // are compared after the press.
        const TREDaruOptions options = ed.Options();
        const bool insertMode = ed.InsertMode();
        Press(ed, c.key);
        EXPECT_EQ(Describe(ed), c.expect);
        EXPECT_EQ(Where(ed.CaretPos()), Where(c.to));
        // Holds for the keys that did nothing as well as for those that deleted a selection.
        EXPECT_FALSE(ed.SelArea().HasSel() || ed.SelArea().HasRowSel());
        EXPECT_EQ(ed.Options(), options);
        EXPECT_EQ(ed.InsertMode(), insertMode);
        EXPECT_NO_THROW(ed.CheckInvariants());
        // Every key is one undo step.
        if (ed.CanUndo()) {
            // Cases where the key does nothing record no step and skip this. For the rest, a
            // single undo must restore the text and leave nothing further, so a key that splits
            // its work into two steps fails here.
            ed.Undo();
            EXPECT_EQ(Describe(ed), before);
            EXPECT_FALSE(ed.CanUndo());
        }
    }
}

// Overwriting would have replaced the b. The row is split before it instead, and overwrite mode
// must still be on afterwards.
TEST(KeyEdits, EnterInsertsAlsoInOverwriteMode) {
    TREDaruCore ed;
    SetRows(ed, "abc");
    ed.SetInsertMode(false);
    ed.PutCaret({1, 0});
    ed.TypeEnter();
    EXPECT_EQ(Describe(ed), "a\r|bc");
    EXPECT_EQ(Where(ed.CaretPos()), Where({0, 1}));
    EXPECT_FALSE(ed.InsertMode());
}

// The indent goes from 6 to 2 and then to 0: each press takes four columns, and the last takes the
// two that are left. The second press acts because the first moved the caret along with the start
// of the text; a caret inside the text would make it do nothing.
TEST(KeyEdits, UnindentStepsByTabStopsEachPressItsOwnUndoStep) {
    TREDaruCore ed;
    SetRows(ed, "ab\r|cd");
    ed.RowAttr(1).Indent = 6;
    ed.PutCaret({6, 1});
    ed.RunKeyCommand(TKeyCommand::Unindent);
    EXPECT_EQ(ed.RowAttr(1).Indent, 2);
    ed.RunKeyCommand(TKeyCommand::Unindent);
    EXPECT_EQ(ed.RowAttr(1).Indent, 0);
    EXPECT_EQ(Where(ed.CaretPos()), Where({0, 1}));
    // Two presses need two undos, passing through the indent of 2 on the way back.
    ed.Undo();
    EXPECT_EQ(ed.RowAttr(1).Indent, 2);
    ed.Undo();
    EXPECT_EQ(ed.RowAttr(1).Indent, 6);
    // Without folding there is no indent to take back.
    ed.SetOptions(0);
    ed.PutCaret({6, 1});
    ed.RunKeyCommand(TKeyCommand::Unindent);
    EXPECT_EQ(ed.RowAttr(1).Indent, 6);
}

TEST(KeyEdits, CutPutsTheSelectionOnTheClipboard) {
    TREDaruCore ed;
    SetRows(ed, "abcdef");
    // The active end is exclusive: columns 1 to 3 select the "bc" at columns 1 and 2.
    ed.SelArea().SetAnchorPos({1, 0});
    ed.SelArea().SetActivePos({3, 0});
    ed.PutCaret({3, 0});
    ed.RunKeyCommand(TKeyCommand::CutOrDelete);
    EXPECT_EQ(ed.Clipboard().GetText(), "bc");
    EXPECT_EQ(Describe(ed), "adef");
    // After the cut the text is four columns long, so this is its end and the paste appends.
    ed.PutCaret({4, 0});
    ed.RunKeyCommand(TKeyCommand::Paste);
    EXPECT_EQ(Describe(ed), "adefbc");
}

// With read-only set, the editing commands report false and Tab and Enter leave both text and
// caret alone. BackSpace still steps left, from column 2 to 1, which also shows that neither Tab
// nor Enter moved the caret before it.
TEST(KeyEdits, ReadOnlyLeavesTheDocumentAndBackSpaceOnlyMovesLeft) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|" + std::string(8, ' ') + "x");
    ed.SetOptions(aoAutoFormat | aoAutoIndent);
    ed.SetReadOnly(true);
    ed.PutCaret({2, 0});
    EXPECT_FALSE(ed.RunKeyCommand(TKeyCommand::Delete));
    EXPECT_FALSE(ed.RunKeyCommand(TKeyCommand::CutOrDelete));
    ed.TypeTab();
    ed.TypeEnter();
    BackSpace(ed);
    EXPECT_EQ(Where(ed.CaretPos()), Where({1, 0}));
    // Set directly on the record, so read-only does not stand in the way. With the caret then at
    // the start of the text, Unindent would have an indent to take back, and just the read-only
    // state stops it.
    ed.RowAttr(1).Indent = 4;
    ed.PutCaret({4, 1});
    EXPECT_FALSE(ed.RunKeyCommand(TKeyCommand::Unindent));
    EXPECT_EQ(ed.RowAttr(1).Indent, 4);
    EXPECT_EQ(Describe(ed), "abc\r|" + std::string(8, ' ') + "x");
    EXPECT_FALSE(ed.CanUndo());
}
