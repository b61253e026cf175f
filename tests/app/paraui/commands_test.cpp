// The main window's edit, jump, fold-mode and paragraph command slots on a shown editor, the
// command enabling by document emptiness and the Qt boxes' plumbing. The paragraph logic itself is
// tested without Qt in tests/app/para/; here each slot only has to reach it with the right mode.
#include "CommandsFixture.h"

#include <app/paraui/CommandState.h>

#include <QGuiApplication>

#include <map>
#include <tuple>

namespace kolm::test {
namespace {

using paraui::TEditCommands;

// What a signal of the commands carried, emission by emission.
template <class... Args> struct TRecorder {
    // One tuple for each emission, so a test can check the number of signals, their order and
    // their arguments.
    std::vector<std::tuple<Args...>> Calls;
    template <class Signal> TRecorder(TEditCommands* c, Signal s) {
        // The lambda holds this and stays connected as long as the commands object lives, so a
        // recorder must not be moved, and no recorded signal may be emitted after it has gone out
        // of scope.
        QObject::connect(c, s, [this](Args... a) { Calls.emplace_back(a...); });
    }
    int count() const { return int(Calls.size()); }
};

// ---- Command enabling ----

TEST_F(CommandsFixture, AnEmptyDocumentDisablesTheTextCommands) {
    // In the row notation | separates rows and \r marks a paragraph end, so the last case has no
    // visible character and still counts as text.
    struct TCase {
        const char* Name;
        const char* Doc;
        bool Enabled;
    } const cases[] = {
        {"empty document", "", false},
        {"one character", "a", true},
        {"only a paragraph end", "\r|", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rows(c.Doc);
        std::map<std::string, bool> actions, items;
        // Apply reports actions and menu items through separate callbacks. Keeping them in maps
        // lets the checks below tell a name that was never reported from one reported as off.
        paraui::ComputeCommandState(*ed).Apply([&](const std::string& n, bool on) { actions[n] = on; },
                                               [&](const std::string& n, bool on) { items[n] = on; });
        // A name that was not reported becomes -1, which equals neither 0 nor 1, so a missing
        // action fails in the enabled and the disabled cases alike.
        for (const char* a : {"SearchFind1", "SearchReplace1", "EditSelectAll1", "EditJump1", "ToolSpell",
                              "ToolEngToJap", "ToolJapToEng"})
            EXPECT_EQ(actions.count(a) ? int(actions[a]) : -1, int(c.Enabled)) << a;
        for (const char* m : {"ToolCount", "ToolConvert", "ToolLine", "A3", "W1", "B3", "D3"})
            EXPECT_EQ(items.count(m) ? int(items[m]) : -1, int(c.Enabled)) << m;
        // Find next is never switched on here, only off with find.
        if (c.Enabled)
            EXPECT_EQ(actions.count("SearchFindNext1"), 0u);
        else
            EXPECT_FALSE(actions.at("SearchFindNext1"));
    }

    Rows("");
    // The text arrives through the editor's key path here, not through Rows, and the state is
    // computed afresh from the editor afterwards.
    ed->KeyChar(QStringLiteral("x"), Qt::NoModifier);
    EXPECT_TRUE(paraui::ComputeCommandState(*ed).HasText);
}

// ---- Jump ----

TEST_F(CommandsFixture, JumpGoesToTheNumberedRowWithinTheDocument) {
    // Typed numbers count from 1 and rows from 0, so "3" means row 2. NumberedRows(12) makes 13
    // rows with the empty last one, which is why 999 ends on row 12.
    struct TCase {
        const char* Name;
        std::optional<QString> Typed;
        int Row;      // -1: the caret stays
        bool Message; // "enter a number"
    } const cases[] = {
        {"row 3", QStringLiteral("3"), 2, false},
        {"zero goes to row 1", QStringLiteral("0"), 0, false},
        {"a negative number goes to row 1", QStringLiteral("-5"), 0, false},
        {"past the end goes to the last row", QStringLiteral("999"), 12, false},
        {"leading blanks", QStringLiteral("  7"), 6, false},
        {"not a number", QStringLiteral("abc"), -1, true},
        {"empty input", QString(), -1, false},
        {"cancelled", std::nullopt, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NumberedRows(12);
        // No jump in the table ends here, so a caret that stayed is told from one that moved.
        // Column 2 also shows that a successful jump goes to column 0.
        core().SetCaretPos({2, 4});
        Log.clear();
        Typed = c.Typed;
        cmds->EditJump1();
        // Log[0] is read next, so the test has to stop here if the input box was never opened.
        ASSERT_FALSE(Log.empty());
        EXPECT_EQ(Log[0], "input:ジャンプ/行番号を指定してください。");
        EXPECT_EQ(core().CaretPos(), (c.Row < 0 ? TPoint{2, 4} : TPoint{0, c.Row}));
        // Empty and cancelled input must end silently, with the prompt as the only log entry. The
        // size is tested first because Log[1] exists only when a box followed the prompt.
        EXPECT_EQ(Log.size() > 1 && Log[1] == "info:数値を入力して下さい", c.Message);
    }
}

TEST_F(CommandsFixture, JumpOntoTheLastScreenShowsTheLastScreen) {
    NumberedRows(100); // 101 rows
    // The number of visible rows depends on the font and widget size, so the expected top row is
    // worked out from it and not written as a constant.
    const int vrc = core().VisibleRowCount();
    Typed = QStringLiteral("99");
    cmds->EditJump1();
    EXPECT_EQ(core().CaretPos(), (TPoint{0, 98}));
    // Row 98 cannot be the top row without blank space below the document, so the view stops at
    // the last full screen. The jump to row 9 further down has enough rows after it and puts its
    // target at the top.
    EXPECT_EQ(core().TopRow(), 101 - vrc);
    Typed = QStringLiteral("10");
    cmds->EditJump1();
    EXPECT_EQ(core().TopRow(), 9);
}

TEST_F(CommandsFixture, JumpToTheLastEditGoesBackOnceAndStaysInTheDocument) {
    NumberedRows(12);
    TRecorder<> disabled(cmds.get(), &TEditCommands::JumpToLastEditDisabled);
    core().SetCaretPos({3, 9});
    // NoteChange remembers the caret position of the moment, so the caret must stand at the edit
    // before the call and be moved away after it.
    cmds->NoteChange();
    core().SetCaretPos({0, 0});
    cmds->alJumpToLastEditPos();
    EXPECT_EQ(core().CaretPos(), (TPoint{3, 9}));
    EXPECT_EQ(core().TopRow(), 9);
    EXPECT_EQ(disabled.count(), 1);

    // The rows of the edit were deleted since: the caret lands on the document's end.
    Rows("ab\r|cd");
    // The slot still moves the caret although the disabling signal was already emitted. Row 9 no
    // longer exists, so the caret ends behind "cd", at column 2 of row 1.
    cmds->alJumpToLastEditPos();
    EXPECT_EQ(core().CaretPos(), (TPoint{2, 1}));
}

// ---- Fold modes ----

// Row index of the paragraph the caret is in.
int CaretParagraph(const TREDaruCore& ed) {
    // Only a row that closes its paragraph adds one, folded rows add nothing. With the caret on
    // row 4 of the folded text below, rows 0 to 3 hold one paragraph end, so the result is 1.
    int n = 0;
    for (int r = 0; r < ed.CaretPos().Y; ++r)
        n += ed.EndsWithCR(r);
    return n;
}

TEST_F(CommandsFixture, SwitchingFoldModesKeepsTheCaretsParagraph) {
    // 25 characters at a fold column of 10 give rows of 10, 10 and 5, so each long paragraph has a
    // middle row and a short last one.
    const std::string a(25, 'a'), b(25, 'b');
    Rows(a + "\r|" + b + "\r|c");
    TRecorder<int> modes(cmds.get(), &TEditCommands::FoldModeChanged);
    TRecorder<> cleared(cmds.get(), &TEditCommands::ModifiedCleared);

    // The column has to be set before the slot that folds at it.
    cmds->SetWrapPos(10);
    // Column 13 of the second paragraph is 10 + 3. That paragraph starts at row 3 once folded, so
    // the caret must come out at column 3 of row 4.
    core().SetCaretPos({13, 1});
    cmds->EditoFoldNum1();
    EXPECT_EQ(Describe(core()), "aaaaaaaaaa|aaaaaaaaaa|aaaaa\r|bbbbbbbbbb|bbbbbbbbbb|bbbbb\r|c");
    EXPECT_EQ(core().CaretPos(), (TPoint{3, 4})); // the 14th b
    EXPECT_EQ(ed->ScrollBars(), ssBoth);
    // Folding rebuilds the rows but is no edit: a document that was unmodified stays so, and
    // ModifiedCleared is emitted once.
    EXPECT_FALSE(ed->Edited());
    EXPECT_EQ(cleared.count(), 1);

    // Row 5 is the last piece of the second paragraph. Unfolding keeps that paragraph but puts the
    // caret at its start, unlike folding, which kept the character.
    core().SetCaretPos({2, 5});
    cmds->EditDontFold1();
    EXPECT_EQ(Describe(core()), a + "\r|" + b + "\r|c");
    EXPECT_EQ(core().CaretPos(), (TPoint{0, 1}));
    EXPECT_FALSE(core().HasOption(aoAutoFormat));
    EXPECT_EQ(ed->ScrollBars(), ssBoth);

    // The window edge: the column comes from the window's rule.
    cmds->FoldColumn = [] { return 12; };
    // FoldColumn takes the place of the editor's own geometry, so the result does not depend on
    // the widget's width. At this mode only the vertical scroll bar remains.
    cmds->EditFoldWindow1();
    EXPECT_EQ(core().DefWrapPos(), 12);
    EXPECT_EQ(core().Rows(0), std::string(12, 'a'));
    EXPECT_EQ(CaretParagraph(core()), 1);
    EXPECT_EQ(ed->ScrollBars(), ssVertical);
    EXPECT_EQ(cmds->FoldMode(), 1);

    // The fixture set mode 0 before the recorder was connected, so just the three switches made
    // here are counted: 2 for the fixed column, 0 for no folding, 1 for the window edge.
    ASSERT_EQ(modes.count(), 3);
    EXPECT_EQ(std::get<0>(modes.Calls[0]), 2);
    EXPECT_EQ(std::get<0>(modes.Calls[1]), 0);
    EXPECT_EQ(std::get<0>(modes.Calls[2]), 1);
}

TEST_F(CommandsFixture, TheWindowEdgeColumnFollowsTheEditorsWidth) {
    // Without the window's rule the commands use the editor's own geometry.
    const int narrow = cmds->WindowEdgeColumn();
    // Adding a whole number of character widths leaves the unused pixels at the right edge as they
    // were, so the column grows by exactly 10.
    ed->resize(ed->width() + 10 * ed->CharWidth(), ed->height());
    EXPECT_EQ(cmds->WindowEdgeColumn(), narrow + 10);
    EXPECT_GT(narrow, 3);
}

TEST_F(CommandsFixture, FoldingAModifiedDocumentKeepsItModified) {
    Rows(std::string(25, 'a') + "\r|");
    core().InsertText("x");
    ASSERT_TRUE(ed->Edited());
    // Connected after the insertion, so it sees only what the fold switch emits. This is the
    // counterpart of the unmodified document above.
    TRecorder<> cleared(cmds.get(), &TEditCommands::ModifiedCleared);
    cmds->SetWrapPos(10);
    cmds->EditoFoldNum1();
    EXPECT_TRUE(ed->Edited());
    EXPECT_EQ(cleared.count(), 0);
}

// ---- Quoted paste, delete everything else ----

TEST_F(CommandsFixture, QuotedPasteInsertsQuotedParagraphsAboveTheCaretRow) {
    // The selection covers the "b" on the caret's row, which an ordinary paste would replace. A
    // quoted paste has to give the same rows with and without it.
    struct TCase {
        const char* Name;
        bool Selected;
    } const cases[] = {{"no selection", false}, {"a selection elsewhere stays text", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rows("a\r|b\r|");
        core().SetCaretPos({1, 1});
        if (c.Selected) {
            core().SelArea().SetAnchorPos({0, 1});
            core().SelArea().SetActivePos({1, 1});
            core().UpdateSelState();
        }
        // The text has no line end after "y", yet "y" must become a paragraph of its own, or "b"
        // would be joined to it. The quote string is followed by a blank, so ">" gives "> x".
        core().Clipboard().SetText("x\r\ny");
        cmds->SetQuoteStr(">");
        cmds->EditQuotePate1();
        EXPECT_EQ(Describe(core()), "a\r|> x\r|> y\r|b\r|");
        EXPECT_EQ(core().CaretPos(), (TPoint{0, 1}));
        // The command must release any update lock it takes, or the editor would stay locked after
        // it.
        EXPECT_FALSE(core().UpdateLocked());
    }
}

// The character selection runs from column 1 of "def" to column 2 of "ghi", which leaves "ef", its
// paragraph end and "gh". A row selection takes the paragraph end with it, so an empty last row
// follows "def".
TEST_F(CommandsFixture, DeleteElseKeepsOnlyTheSelection) {
    struct TCase {
        const char* Name;
        TPoint Anchor, Active; // a character selection, unless RowFirst >= 0
        int RowFirst, RowLast;
        const char* Expected;
    } const cases[] = {
        {"character selection over a line end", {1, 1}, {2, 2}, -1, -1, "ef\r|gh"},
        {"row selection", {0, 0}, {0, 0}, 1, 1, "def\r|"},
        {"no selection changes nothing", {0, 0}, {0, 0}, -1, -1, "abc\r|def\r|ghi"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rows("abc\r|def\r|ghi");
        // Known old content, so the clipboard check below can pass only if the command itself put
        // the kept text there.
        core().Clipboard().SetText("old");
        TSelArea& sel = core().SelArea();
        sel.SetAnchorPos(c.Anchor);
        sel.SetActivePos(c.Active);
        if (c.RowFirst >= 0) {
            sel.SetRowAnchor(c.RowFirst);
            sel.SetRowActive(c.RowLast);
        }
        core().UpdateSelState();
        cmds->EditDeleteElse1();
        EXPECT_EQ(Describe(core()), c.Expected);
        EXPECT_FALSE(core().UpdateLocked());
        if (std::string(c.Expected) == "ef\r|gh") {
            // The desktop clipboard holds line ends as the desktop writes them.
            std::string held = core().Clipboard().GetText();
            // Dropping \r makes the comparison hold for both \r\n and \n line ends.
            std::erase(held, '\r');
            EXPECT_EQ(held, "ef\ngh");
        }
    }
}

// ---- Paragraph commands ----

struct TParaCase {
    const char* Name;
    // The slot is called directly through a member pointer, so one loop can run commands that
    // differ only in name.
    void (TEditCommands::*Slot)();
    const char* Doc;
    std::optional<QString> Typed; // the input box's answer; questions are answered Yes
    // A std::string and not a literal, because one expected text is joined from Sjis() at run
    // time.
    std::string Expected;
};

TEST_F(CommandsFixture, EveryParagraphSlotRunsItsCommand) {
    // LineNum counts up from the typed number: 9, 10, 11. The literal after \x81\x40 is split
    // because the following b would be read as another hex digit. LineTrimRight stops at the tab
    // in "b\t " and removes just the blank. The number sorts differ from text order, where "10"
    // would come before "9.5". ToolDeleteDuplicate keeps the first "a" although the second is not
    // next to it.
    const TParaCase cases[] = {
        {"LineTop", &TEditCommands::LineTop1, "a\r|b\r|", QStringLiteral("* "), "* a\r|* b\r|"},
        {"LineTop converts to the code page", &TEditCommands::LineTop1, "a\r|", QStringLiteral("日本"),
         Sjis("日本") + "a\r|"},
        {"LineTopTab", &TEditCommands::LineTopTab1, "a\r|b\r|", std::nullopt, "\ta\r|\tb\r|"},
        {"LineNum", &TEditCommands::LineNum1, "a\r|b\r|c\r|", QStringLiteral("9"), "9a\r|10b\r|11c\r|"},
        {"LineTrimLeft", &TEditCommands::LineTrimLeft,
         "  a\r|\x81\x40"
         "b\r|",
         std::nullopt, "a\r|b\r|"},
        {"LineBottom", &TEditCommands::LineBottom, "a\r|b\r|", QStringLiteral("!"), "a!\r|b!\r|"},
        {"LineTrimRight", &TEditCommands::LineTrimRight, "a  \r|b\t \r|", std::nullopt, "a\r|b\t\r|"},
        {"LineCrLfDel", &TEditCommands::LineCrLfDel1, "a\r|b\r|c", std::nullopt, "abc"},
        {"StrAscend", &TEditCommands::StrAscend1, "b\r|a\r|c\r|", std::nullopt, "a\r|b\r|c\r|"},
        {"StrDescend", &TEditCommands::StrDescend1, "b\r|a\r|c\r|", std::nullopt, "c\r|b\r|a\r|"},
        {"NumAscend", &TEditCommands::NumAscend1, "10\r|-2\r|9.5\r|", std::nullopt, "-2\r|9.5\r|10\r|"},
        {"NumDescend", &TEditCommands::NumDescend1, "10\r|-2\r|9.5\r|", std::nullopt, "10\r|9.5\r|-2\r|"},
        {"UpsideDown", &TEditCommands::UpsideDown1, "a\r|c\r|b\r|", std::nullopt, "b\r|c\r|a\r|"},
        {"ToolDeleteBlank", &TEditCommands::ToolDeleteBlank, "a\r| \r|b\r|", std::nullopt, "a\r|b\r|"},
        {"ToolDeleteDuplicate", &TEditCommands::ToolDeleteDuplicate, "a\r|b\r|a\r|", std::nullopt,
         "a\r|b\r|"},
    };
    for (const TParaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rows(c.Doc);
        Typed = c.Typed;
        Answer = true;
        (cmds.get()->*c.Slot)();
        EXPECT_EQ(Describe(core()), c.Expected);
        EXPECT_FALSE(core().UpdateLocked());
        // Busy levels must balance after each command; the override cursor is shared by the whole
        // application and would outlast the command.
        EXPECT_EQ(cmds->Ui().BusyDepth(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // No to the question leaves the paragraphs alone.
    Rows("b\r|a\r|");
    // The rows are out of order on purpose, so a sort that ignored the answer would show.
    Answer = false;
    cmds->StrAscend1();
    EXPECT_EQ(Describe(core()), "b\r|a\r|");
}

TEST_F(CommandsFixture, ParagraphSlotsWorkOnWholeParagraphsInTheFoldMode) {
    Rows(std::string(25, 'a') + "\r|");
    cmds->SetWrapPos(10);
    cmds->EditoFoldNum1();
    // Three rows of the folded paragraph and the empty last row. The selection below relies on row
    // 1 being the middle piece.
    ASSERT_EQ(core().RowCount(), 4);
    // A selection inside the middle row of the folded paragraph.
    core().SelArea().SetAnchorPos({2, 1});
    core().SelArea().SetActivePos({5, 1});
    core().UpdateSelState();
    Typed = QStringLiteral("*");
    cmds->LineTop1();
    // The mark goes to the paragraph's start in row 0, not to the selected row. The 26 characters
    // are then folded again as 10, 10 and 6.
    EXPECT_EQ(Describe(core()), "*aaaaaaaaa|aaaaaaaaaa|aaaaaa\r|");
}

// ---- The boxes ----

TEST(ParaUiQtTest, HourglassLevelsNestAndAreNeverLeftBehind) {
    TREDaru editor;
    TFakeBoxes boxes;
    {
        // The inner scope ends the object's life before the last check, which looks at what its
        // destructor leaves behind.
        paraui::TParaUiQt ui(editor, boxes);
        ui.BeginBusy();
        ui.BeginBusy();
        ui.EndBusy();
        // Two begins and one end leave one level open, so the cursor must still be there.
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        ui.EndBusy();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        // An extra end does not take away someone else's cursor.
        QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
        ui.EndBusy();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        // The test set this cursor itself and has to take it back, or the final check would find
        // it.
        QGuiApplication::restoreOverrideCursor();

        // Left open on purpose: the destructor has to restore the cursor for a level that was
        // never ended.
        ui.BeginBusy();
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ParaUiQtTest, BoxesGetDisplayTextAndInputComesBackAsUtf8) {
    TREDaru editor;
    TFakeBoxes boxes;
    paraui::TParaUiQt ui(editor, boxes);
    QString asked, prompted;
    boxes.OnAskYesNo = [&](const QString& t) {
        asked = t;
        return false;
    };
    boxes.OnInput = [&](const QString&, const QString& p, const QString&) -> std::optional<QString> {
        prompted = p;
        return QStringLiteral("日本");
    };
    // Text goes in as UTF-8 with \r\n and reaches the box as a QString with \n. In the input
    // prompt below two line ends in a row stay two, so the blank line survives.
    EXPECT_FALSE(ui.Ask("一行目\r\n二行目"));
    EXPECT_EQ(asked, QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(ui.Input("c", "p\r\n\r\nq", ""), std::optional<std::string>("日本"));
    EXPECT_EQ(prompted, QStringLiteral("p\n\nq"));

    int beeps = 0;
    std::size_t leftOut = 0;
    boxes.OnBeep = [&] { ++beeps; };
    ui.OnCharactersLeftOut = [&](std::size_t n) { leftOut = n; };
    ui.CharactersLeftOut(3);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(leftOut, 3u);

    for (para::TScrollBars b : {para::TScrollBars::None, para::TScrollBars::Horizontal,
                                para::TScrollBars::Vertical, para::TScrollBars::Both}) {
        // Each value goes to the editor and is read back, so two values mapped to the same editor
        // setting would fail.
        ui.SetScrollBars(b);
        EXPECT_EQ(ui.ScrollBars(), b);
    }
}

} // namespace
} // namespace kolm::test
