// The command surface on the window: which commands an empty document, the selection and the start
// disable, each command running once per trigger, F3 and its two owners, the status panels, jumps,
// fold modes, find and highlighting wired to the window, the tool bar and the context menu.
#include "WindowFixture.h"

#include <DocFixture.h>

#include <app/paraui/EditCommands.h>
#include <app/searchui/HighlightBinding.h>
#include <app/searchui/SearchCommands.h>
#include <app/window/HelpWindow.h>
#include <editor/core/UndoGroup.h>
#include <insert/InsertCommands.h>

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>

#include <unicode/translit.h>

using namespace kolm;
using namespace kolm::window;
using namespace kolm::window::test;
using kolm::test::Sjis;

namespace {

class CommandsTest : public WindowFixture {
protected:
    QAction* Item(const char* name) { return Form->Actions().Item(name); }
    std::string Selected() { return Form->Core().SelText(); }
};

// Names the empty document disables.
const char* const kDocumentActions[] = {"SearchFind1", "SearchReplace1", "EditSelectAll1", "EditJump1",
                                        "ToolSpell",   "ToolEngToJap",   "ToolJapToEng"};
const char* const kDocumentItems[] = {"ToolCount", "ToolLine", "A3", "W1", "B3", "D3", "ToolConvert"};

TEST_F(CommandsTest, AtStartTheDesignedCommandsAreDisabled) {
    TFormMain& f = Make();
    for (const char* a : {"EditSelectAll1", "SearchFind1", "SearchFindNext1", "SearchReplace1", "ToolSpell",
                          "ToolEngToJap", "ToolJapToEng", "EditJump1", "alJumpToLastEditPos", "EditUndo1",
                          "EditRedo1", "EditCut1", "EditCopy1", "EditDelete1", "EditDeleteElse1"})
        EXPECT_FALSE(Act(a)->isEnabled()) << a;
    for (const char* i : {"ToolCount", "ToolConvert", "ToolLine", "A3", "W1", "B3", "D3"})
        EXPECT_FALSE(Item(i)->isEnabled()) << i;
    for (const char* a : {"FileNew1", "FileOpen1", "FileSave1", "EditPaste1", "EditQuotePate1",
                          "EditDontFold1", "InsertFromFile", "HelpContents1", "HelpAbout1", "FileExit1"})
        EXPECT_TRUE(Act(a)->isEnabled()) << a;
    EXPECT_TRUE(Act("EditFoldWindow1")->isChecked());
    EXPECT_EQ(f.FoldMode(), 1);
}

TEST_F(CommandsTest, TheDocumentCommandsFollowEmptiness) {
    Make();
    Type("a");
    for (const char* a : kDocumentActions)
        EXPECT_TRUE(Act(a)->isEnabled()) << a;
    for (const char* i : kDocumentItems)
        EXPECT_TRUE(Item(i)->isEnabled()) << i;
    EXPECT_TRUE(Act("alJumpToLastEditPos")->isEnabled());
    // Find next waits for the first find.
    EXPECT_FALSE(Act("SearchFindNext1")->isEnabled());
    Trigger("SearchFind1");
    EXPECT_TRUE(Form->Search().FindDialog1().isVisible());
    EXPECT_TRUE(Act("SearchFindNext1")->isEnabled());
    Form->Search().FindDialog1().hide();

    // Emptied, everything goes off again, find next with it; text back brings find next only
    // with the next find.
    Trigger("EditSelectAll1");
    Trigger("EditDelete1");
    for (const char* a : kDocumentActions)
        EXPECT_FALSE(Act(a)->isEnabled()) << a;
    for (const char* i : kDocumentItems)
        EXPECT_FALSE(Item(i)->isEnabled()) << i;
    EXPECT_FALSE(Act("SearchFindNext1")->isEnabled());
    Type("b");
    EXPECT_TRUE(Act("SearchFind1")->isEnabled());
    EXPECT_FALSE(Act("SearchFindNext1")->isEnabled());
}

TEST_F(CommandsTest, TheSelectionSwitchesCutCopyAndDelete) {
    Make();
    Text("abc");
    Select({0, 0}, {1, 0});
    for (const char* a : {"EditCut1", "EditCopy1", "EditDelete1", "EditDeleteElse1"})
        EXPECT_TRUE(Act(a)->isEnabled()) << a;
    Select({1, 0}, {1, 0});
    for (const char* a : {"EditCut1", "EditCopy1", "EditDelete1", "EditDeleteElse1"})
        EXPECT_FALSE(Act(a)->isEnabled()) << a;
}

TEST_F(CommandsTest, ConversionsRunFromTheirActionsAsOneUndoStep) {
    Make();
    Text("ab\tc");
    Trigger("C_Upper");
    EXPECT_EQ(Form->Core().Text(), "AB\tC");
    Trigger("C_TabToSpace");
    EXPECT_EQ(Form->Core().Text(), "AB" + std::string(std::size_t(Form->Core().TabSize() - 2), ' ') + "C");
    Trigger("EditUndo1");
    Trigger("EditUndo1");
    EXPECT_EQ(Form->Core().Text(), "ab\tc");
}

TEST_F(CommandsTest, AConversionTooLargeSaysSoAndChangesNothing) {
    Make();
    Text(std::string(65537, 'a'));
    Dialogs->Messages.clear();
    Trigger("C_HanToZen");
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_EQ(Dialogs->Messages[0], QStringLiteral("処理の対象文字列の範囲が大きすぎます。\n"
                                                   "選択範囲を半角 65,536 文字以内にしてください。"));
    EXPECT_EQ(Form->Core().Text(), std::string(65537, 'a'));
    EXPECT_TRUE(Form->Core().SelArea().HasRowSel());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Form->Core().UpdateLocked());
}

// Without the transliterator's data the conversion fails before its first change: the error box,
// the document, its undo and the selection as they were, the hourglass and the update lock released.
// The data is taken away in this test's own process, before any conversion has built its table.
TEST_F(CommandsTest, AConversionWithoutItsDataShowsTheErrorAndChangesNothing) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> probe(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Fullwidth-Halfwidth"), UTRANS_FORWARD, status));
    ASSERT_TRUE(U_SUCCESS(status) && probe);
    icu::Transliterator::unregister(icu::UnicodeString::fromUTF8("Fullwidth-Halfwidth"));

    Make();
    const std::string text = Sjis("ＡＢＣ　アイウ");
    Text(text);
    Select({0, 0}, {2, 0});
    const bool couldUndo = Form->Core().CanUndo();
    Dialogs->Messages.clear();
    Trigger("C_ZenToHan");
    EXPECT_EQ(Dialogs->Errors, 1);
    EXPECT_EQ(Form->Core().Text(), text);
    EXPECT_EQ(Form->Core().CanUndo(), couldUndo);
    EXPECT_EQ(Selected(), Sjis("Ａ"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Form->Core().UpdateLocked());
}

// Every command is connected once: the window's own connections and the command objects' would
// otherwise both run it.
TEST_F(CommandsTest, EachTriggerRunsItsCommandOnce) {
    struct Case {
        const char* name;
        const char* action;
        std::function<void()> setup;
        std::string rows;
        int boxes; // questions and inputs asked
    };
    const auto clip = [](const char* text) {
        return [text] { QGuiApplication::clipboard()->setText(QString::fromUtf8(text)); };
    };
    const auto twoGroups = [this] {
        Text("a");
        Form->Core().SetCaretPos({1, 0});
        Type("b");
        const TUndoGroup group(Form->Core());
        Type("c");
    };
    const std::vector<Case> cases = {
        {"undo takes back one group", "EditUndo1", twoGroups, "ab", 0},
        {"redo repeats one group", "EditRedo1",
         [&] {
             twoGroups();
             Form->Editor().Undo();
             Form->Editor().Undo();
         },
         "ab", 0},
        {"paste", "EditPaste1", clip("x"), "xab\r|cd\r|", 0},
        {"quoted paste", "EditQuotePate1", clip("x"), "> x\r|ab\r|cd\r|", 0},
        {"cut", "EditCut1",
         [this] {
             Select({0, 0}, {1, 0});
         },
         "b\r|cd\r|", 0},
        {"delete everything else", "EditDeleteElse1",
         [this] {
             Select({0, 1}, {1, 1});
         },
         "c", 0},
        {"text at paragraph starts", "LineTop", [this] { Dialogs->Inputs = {QStringLiteral("* ")}; },
         "* ab\r|* cd\r|", 1},
        {"running numbers", "LineNum", [this] { Dialogs->Inputs = {QStringLiteral("1")}; }, "1ab\r|2cd\r|",
         1},
        {"reverse order", "UpsideDown", nullptr, "cd\r|ab\r|", 1},
        {"sort descending", "StrDescend", nullptr, "cd\r|ab\r|", 1},
        {"jump", "EditJump1", [this] { Dialogs->Inputs = {QStringLiteral("2")}; }, "ab\r|cd\r|", 1},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text("ab\r\ncd\r\n");
        Dialogs->Questions.clear();
        Dialogs->InputCaptions.clear();
        if (c.setup) c.setup();
        Trigger(c.action);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(int(Dialogs->Questions.size() + Dialogs->InputCaptions.size()), c.boxes);
        EXPECT_EQ(Dialogs->Errors, 0);
    }

    // Find next moves one match on.
    Text("ab ab ab");
    Trigger("SearchFind1");
    Form->Search().FindDialog1().SetFindText(QStringLiteral("ab"));
    Form->Search().FindDialog1().btnFindNext->click();
    EXPECT_EQ(Form->Core().SelArea().SelStart().X, 0);
    Trigger("SearchFindNext1");
    EXPECT_EQ(Form->Core().SelArea().SelStart().X, 3);

    // A fold-mode switch happens once.
    QSignalSpy spy(&Form->Commands(), &paraui::TEditCommands::FoldModeChanged);
    Trigger("EditoFoldNum1");
    EXPECT_EQ(spy.count(), 1);
}

// A key goes to the first item in menu order that has it: F3 belongs to the separator line, which
// is not built yet, so F3 does nothing until the settings give it to find next.
TEST_F(CommandsTest, F3BelongsToTheSeparatorLineAndNeverFallsThroughToFindNext) {
    for (const bool separatorReleased : {false, true}) {
        SCOPED_TRACE(separatorReleased ? "separator line without a key" : "designed keys");
        WriteIni(separatorReleased ? "[ShortCutKey]\nSeparator1=\n" : "");
        TFormMain& f = Make();
        QApplication::setActiveWindow(&f);
        f.Editor().setFocus();
        Text("ab ab ab");
        Trigger("SearchFind1");
        f.Search().FindDialog1().SetFindText(QStringLiteral("ab"));
        f.Search().FindDialog1().btnFindNext->click();
        f.Search().FindDialog1().hide();
        QApplication::setActiveWindow(&f);
        ASSERT_EQ(f.Core().SelArea().SelStart().X, 0);
        EXPECT_EQ(Item("Separator1")->shortcut().isEmpty(), separatorReleased);
        EXPECT_TRUE(Act("alInsertSeparator")->isEnabled());
        QTest::keyClick(&f.Editor(), Qt::Key_F3);
        QApplication::processEvents();
        EXPECT_EQ(f.Core().SelArea().SelStart().X, separatorReleased ? 3 : 0);
        EXPECT_EQ(f.Inserts().PopupMenu2()->isVisible(), !separatorReleased);
        f.Inserts().PopupMenu2()->hide();
        EXPECT_EQ(Rows(), "ab ab ab");
    }
}

TEST_F(CommandsTest, StatusPanelsFollowTheEditor) {
    const QString a = Path("a.txt");
    WriteBytes(a, "abc\r\n");
    TFormMain& f = Make({a});
    EXPECT_EQ(f.Panels().Text(1), QString());
    EXPECT_EQ(f.Panels().Text(2), QStringLiteral("1行: 1桁"));
    EXPECT_EQ(f.Panels().Text(3), QStringLiteral("挿入"));
    f.Editor().setFocus();
    f.Editor().KeyDown(Qt::Key_Down, Qt::NoModifier);
    f.Editor().InsertTyped(QStringLiteral("xy"));
    EXPECT_EQ(f.Panels().Text(1), QStringLiteral("変更あり"));
    EXPECT_EQ(f.Panels().Text(2), QStringLiteral("2行: 3桁"));
    f.Editor().KeyDown(Qt::Key_Insert, Qt::NoModifier);
    EXPECT_EQ(f.Panels().Text(3), QStringLiteral("上書き"));
    // Characters the code page cannot hold are left out and counted.
    f.Editor().InsertTyped(QStringLiteral("z\U0001F600\u00E9"));
    EXPECT_EQ(f.Panels().Text(0), TFormMain::LeftOutText(2));
    Dialogs->Inputs = {QStringLiteral("\U0001F600")};
    Trigger("LineBottom");
    EXPECT_EQ(f.Panels().Text(0), TFormMain::LeftOutText(1));
    EXPECT_GE(Dialogs->Beeps, 1);
    Trigger("FileSave1");
    EXPECT_EQ(f.Panels().Text(1), QString());
    // Hints: the long part of the hovered command.
    f.DisplayHint(Act("SearchFind1")->statusTip());
    EXPECT_EQ(f.Panels().Text(0), QStringLiteral("文字列を検索する"));
}

TEST_F(CommandsTest, JumpsToARowAndToTheLastEdit) {
    TFormMain& f = Make();
    Text("r1\r\nr2\r\nr3\r\n");
    Dialogs->Inputs = {QStringLiteral("abc"), QStringLiteral("99"), QStringLiteral("-4")};
    Trigger("EditJump1");
    EXPECT_EQ(Dialogs->Messages.back(), QStringLiteral("数値を入力して下さい"));
    Trigger("EditJump1");
    EXPECT_EQ(f.Core().CaretPos().Y, 3);
    Trigger("EditJump1");
    EXPECT_EQ(f.Core().CaretPos().Y, 0);

    f.Core().SetCaretPos({2, 1});
    Type("x");
    f.Core().SetCaretPos({0, 3});
    Trigger("alJumpToLastEditPos");
    EXPECT_EQ(f.Core().CaretPos().Y, 1);
    EXPECT_FALSE(Act("alJumpToLastEditPos")->isEnabled());
}

TEST_F(CommandsTest, JumpsDropTheSelectionAndAFindKeepsItsMatch) {
    TFormMain& f = Make();
    TREDaruCore& ed = f.Core();
    Text("abcdef\r\nr2\r\nr3\r\nr4\r\nr5\r\n");
    Select({0, 0}, {4, 0});
    Dialogs->Inputs = {QStringLiteral("5")};
    Trigger("EditJump1");
    EXPECT_FALSE(ed.SelArea().HasSel());
    EXPECT_FALSE(Act("EditCopy1")->isEnabled());
    Type("X");
    EXPECT_EQ(Rows(), "abcdef\r|r2\r|r3\r|r4\r|Xr5\r|");

    // A row selection goes too: the jump back to the edit types there, not over every row.
    ed.SelectAll();
    Trigger("alJumpToLastEditPos");
    EXPECT_FALSE(ed.SelArea().HasRowSel());
    Type("Y");
    EXPECT_EQ(Rows(), "abcdef\r|r2\r|r3\r|r4\r|YXr5\r|");

    // The found text is selected at the caret, and typing replaces it.
    Select({1, 0}, {3, 0});
    TSearchDialog& find = f.Search().FindDialog1();
    find.SetFindText(QStringLiteral("r3"));
    find.btnFindNext->click();
    EXPECT_EQ(Selected(), "r3");
    Type("Z");
    EXPECT_EQ(Rows(), "abcdef\r|r2\r|Z\r|r4\r|YXr5\r|");
}

TEST_F(CommandsTest, FoldingAtTheWindowEdgeNeverScrollsSideways) {
    TFormMain& f = Make();
    ASSERT_EQ(f.FoldMode(), 1);
    TREDaru& editor = f.Editor();
    TREDaruCore& ed = f.Core();
    const int width = editor.DefWrapPos();
    // Rows of the fold width, "b b b ...", end where the width ends; the full stop after one of
    // them hangs past it. Enough rows below bring the vertical scroll bar.
    std::string words;
    for (int i = 0; i < width; ++i)
        words.push_back(i % 2 ? ' ' : 'b');
    const std::string below = [] {
        std::string s;
        for (int i = 0; i < 80; ++i)
            s += "\r\n";
        return s;
    }();
    Text(words + Sjis("。") + "c" + words + "c" + below);
    ASSERT_TRUE(editor.VScrollVisible());
    ASSERT_EQ(ed.Rows(0).size(), std::size_t(width) + 2);
    ASSERT_EQ(ed.Rows(1).size(), std::size_t(width));
    const struct {
        const char* name;
        int row, endX;
    } ends[] = {{"HangingFullStop", 0, width + 2}, {"FullRow", 1, width}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        editor.SetLeftCol(0);
        ed.SetCaretPos({0, e.row});
        editor.KeyDown(Qt::Key_End, Qt::NoModifier);
        EXPECT_EQ(ed.CaretPos().X, e.endX);
        EXPECT_EQ(ed.LeftCol(), 0);
    }
    // Typed up to the window edge and on into the next row.
    editor.SetLeftCol(0);
    ed.SetCaretPos({0, 3});
    for (int i = 0; i < width + 3; ++i) {
        editor.InsertTyped(QStringLiteral("a"));
        ASSERT_EQ(ed.LeftCol(), 0) << "after " << i + 1 << " characters";
    }
}

TEST_F(CommandsTest, FoldModeCommandsKeepTheWindowInStep) {
    const QString a = Path("a.txt");
    WriteBytes(a, std::string(200, 'a') + "\r\n");
    WriteIni("[Basic]\nWrapPos=50\n");
    TFormMain& f = Make({a});
    Trigger("EditoFoldNum1");
    EXPECT_EQ(f.FoldMode(), 2);
    EXPECT_TRUE(Act("EditoFoldNum1")->isChecked());
    EXPECT_EQ(f.Core().RowCount(), 6); // 4 rows of 50, the paragraph end, the empty last row
    // Re-folding a fresh document is no edit.
    EXPECT_FALSE(f.Editor().Edited());
    EXPECT_EQ(f.Panels().Text(1), QString());
    EXPECT_FALSE(Act("alJumpToLastEditPos")->isEnabled());
    Trigger("EditDontFold1");
    EXPECT_EQ(f.FoldMode(), 0);
    EXPECT_TRUE(Act("EditDontFold1")->isChecked());
    EXPECT_EQ(f.Core().RowCount(), 2);
    f.SetFoldMode(1);
    EXPECT_TRUE(Act("EditFoldWindow1")->isChecked());
    EXPECT_EQ(f.Editor().ScrollBars(), ssVertical);
    // The window's resize and the fold-mode command agree on the window-edge column.
    const int column = f.Editor().DefWrapPos();
    f.resize(f.width() + 1, f.height());
    QApplication::processEvents();
    f.resize(f.width() - 1, f.height());
    QApplication::processEvents();
    EXPECT_EQ(f.Editor().DefWrapPos(), column);
}

TEST_F(CommandsTest, SearchAndHighlightingUseTheWindowsSettingsAndFile) {
    WriteIni("[Display]\nQuoteStr=|\n[Basic]\nWrapPos=40\n");
    const QString html = Path("page.html");
    WriteBytes(html, "<a href=\"x\">ABC abc</a>\r\n");
    TFormMain& f = Make({html});
    EXPECT_EQ(f.Highlight().Options().FileName, html.toStdString());
    EXPECT_EQ(f.Highlight().Options().QuoteStr, "|");
    EXPECT_EQ(f.Commands().QuoteStr(), "|");
    EXPECT_EQ(f.Commands().WrapPos(), 40);
    // Tag colours: the HTML file name reached the highlighter.
    f.Editor().repaint();
    EXPECT_TRUE(f.Core().ColAttr(0)[0].Active);

    // Find with the dialog's options; its messages are the window's boxes. The status bar follows
    // the caret while the dialog has the focus.
    TSearchDialog& find = f.Search().FindDialog1();
    find.SetFindText(QStringLiteral("abc"));
    f.Editor().clearFocus();
    ASSERT_FALSE(f.Editor().hasFocus());
    find.btnFindNext->click();
    EXPECT_EQ(Selected(), "ABC");
    EXPECT_EQ(f.Panels().Text(2), QStringLiteral("1行: 16桁"));
    EXPECT_TRUE(f.Search().FindReplace().IgnoreCase());
    find.SetFindText(QStringLiteral("missing"));
    find.btnFindNext->click();
    ASSERT_FALSE(Dialogs->Messages.empty());
    EXPECT_TRUE(Dialogs->Messages.back().contains(QStringLiteral("は見つかりませんでした")));

    // Replace asks with OK and Cancel through the window.
    TSearchDialog& replace = f.Search().ReplaceDialog1();
    replace.SetFindText(QStringLiteral("abc"));
    replace.edReplace->setText(QStringLiteral("xyz"));
    Dialogs->OkCancel = true;
    Select({0, 0}, {0, 0});
    replace.btnReplace->click();
    EXPECT_EQ(Dialogs->Questions.back(), QStringLiteral("置換してよろしいですか？"));
    EXPECT_EQ(f.Core().Rows(0).find("xyz"), std::string("<a href=\"x\">").size());

    // Save as gives the highlighter the new name.
    Dialogs->SaveNames = {Path("page.txt")};
    Trigger("FileSaveAs1");
    EXPECT_EQ(f.Highlight().Options().FileName, Path("page.txt").toStdString());
}

TEST_F(CommandsTest, ToolBarAndContextMenuAsDesigned) {
    TFormMain& f = Make();
    QStringList bar;
    for (QAction* a : f.ToolBar()->actions())
        bar << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    QStringList designed;
    for (const std::string& n : ToolBarDefs())
        designed << QString::fromStdString(n);
    EXPECT_EQ(bar, designed);
    for (QAction* a : f.ToolBar()->actions()) {
        if (a->isSeparator()) continue;
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_FALSE(a->icon().isNull());
        const TActionDef* d = f.Actions().Def(a->objectName().toStdString());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(a->toolTip().startsWith(ShortHint(QString::fromUtf8(d->Hint))));
    }

    QStringList popup;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                popup << QStringLiteral("|");
            else if (a->menu()) {
                popup << QStringLiteral("<") + a->menu()->objectName();
                walk(a->menu());
                popup << QStringLiteral(">");
            } else
                popup << a->objectName();
        }
    };
    walk(f.PopupMenu());
    EXPECT_EQ(popup.join(QLatin1Char(' ')),
              QStringLiteral(
                  "EditUndo1 EditRedo1 | EditCut1 EditCopy1 EditPaste1 | EditSelectAll1 EditDelete1 "
                  "EditDeleteElse1 | <Insert alInsertMark alInsertSeparator alInsertSeason alInsertCliche "
                  "alInsertPersData | <RegTxtPop RegTxtPop_0 RegTxtPop_1 RegTxtPop_2 "
                  "RegTxtPop_3 RegTxtPop_4 RegTxtPop_5 RegTxtPop_6 RegTxtPop_7 "
                  "RegTxtPop_8 RegTxtPop_9 | RegTxtEdit > | alInsertClipHis > ToolSpell "
                  "ToolEngToJap ToolJapToEng | ToolOption1 | FileExit1"));
    // The context menu's items are the main menu's actions: the same state.
    Type("a");
    EXPECT_TRUE(f.PopupMenu()->actions().contains(Act("EditSelectAll1")));
}

TEST_F(CommandsTest, HelpAboutAndExit) {
    TFormMain& f = Make();
    Trigger("HelpContents1");
    ASSERT_NE(THelpWindow::Existing(), nullptr);
    EXPECT_TRUE(THelpWindow::Existing()->isVisible());
    Trigger("HelpKeyWord1");
    EXPECT_TRUE(THelpWindow::Existing()->isVisible());
    Trigger("HelpAbout1");
    EXPECT_EQ(Dialogs->Abouts, 1);
    Trigger("FileExit1");
    EXPECT_FALSE(f.isVisible());
}

} // namespace
