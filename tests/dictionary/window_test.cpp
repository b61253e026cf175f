// The dictionary commands on the main window: the lookup frame and its result window, and the
// spell check from the selection or the whole text back into the document.
#include "ScriptDialog.h"

#include "../app/window/WindowFixture.h"

#include <DocFixture.h>

#include <dictionary/DictionaryCommands.h>
#include <dictionary/SpellerForm.h>
#include <dictionary/core/Lookup.h>
#include <editor/core/UndoGroup.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace kolm;
using namespace kolm::window;
using namespace kolm::window::test;
using namespace kolm::dictionary;
using namespace kolm::dictionary::test;
using kolm::test::Sjis;

namespace {

// Runs the dictionary and spelling commands through the window's actions and checks what the user
// would see: result windows, messages, beeps, the document's rows and the undo history. A test
// writes its word lists as files, builds the window with Make, sets text and selection, triggers
// an action and reads the outcome. Spelling tests mostly replace the dialog with a scripted one
// that records each word shown and answers with preset presses, while the last test clicks the
// real dialog. Lists for the speller must exist before Make, but lookup files may appear later.
class DictionaryWindowTest : public WindowFixture {
protected:
    // The document, unmodified, with one undo step behind it.
    void Text(const std::string& bytes) {
        WindowFixture::Text(bytes);
        // Loading the text counts as an edit, so the flag is cleared; a later Edited check then
        // shows what the command did, not the set-up.
        Form->Core().SetEdited(false);
    }
    // Bytes fromX to toX of a row selected.
    void Select(int fromX, int toX, int row = 0) { WindowFixture::Select({fromX, row}, {toX, row}); }
    TDictionaryCommands& Dic() { return Form->Dictionary(); }
    // Words, one a line, ended by CR LF.
    static std::string List(std::initializer_list<const char*> words) {
        std::string s;
        for (const char* w : words)
            s.append(w).append("\r\n");
        return s;
    }
    // Made before the window: the speller loads its lists at start-up.
    void Lists(const std::string& english) { WriteBytes(Path("english.dic"), english); }
};

// The English file pairs a headword line with a meaning line, while the Japanese file holds an
// entry on one line. Bytes 2 to 6 of "a Book" select "Book", which finds "book" despite the
// capital but not "notebook", so the match takes the whole headword.
TEST_F(DictionaryWindowTest, LookupOpensResultWindowsAtTheCaret) {
    WriteBytes(Path("E_to_J.dic"), Sjis("book\r\n本\r\nnotebook\r\nノート\r\n"));
    WriteBytes(Path("J_to_E.dic"), Sjis("本 [ほん] /(n) book/\r\n"));
    Make();
    Text(Sjis("a Book\r\n本"));
    Select(2, 6);
    Trigger("ToolEngToJap");
    TfrmDic* ej = Dic().LastResult();
    ASSERT_TRUE(ej);
    EXPECT_EQ(ej->windowTitle(), QStringLiteral("KolmEditor - 英和辞典"));
    EXPECT_EQ(ej->Memo1->toPlainText(), QStringLiteral("book\n本\n\n"));
    EXPECT_FALSE(ej->Memo1->isReadOnly());
    EXPECT_FALSE(ej->mmnHelp->isVisible());
    EXPECT_EQ(ej->size(), QSize(452, 292));
    EXPECT_TRUE(ej->windowFlags() & Qt::Tool);
    EXPECT_EQ(ej->parentWidget(), Form.get());
    // The window opens at the end of the selection, cell {6, 0}, converted to screen coordinates.
    EXPECT_EQ(ej->pos(), Form->Editor().mapToGlobal(Form->Editor().CellToPoint({6, 0})));
    EXPECT_EQ(Dialogs->Beeps, 1);

    // 本 takes two bytes in Shift-JIS, so 0 to 2 on row 1 selects the single character.
    Select(0, 2, 1);
    Trigger("ToolJapToEng");
    TfrmDic* je = Dic().LastResult();
    ASSERT_TRUE(je && je != ej);
    EXPECT_EQ(je->windowTitle(), QStringLiteral("KolmEditor - 和英辞典"));
    EXPECT_EQ(je->Memo1->toPlainText(), QStringLiteral("本 [ほん] /(n) book/\n\n"));
    EXPECT_TRUE(je->mmnHelp->isVisible());
    je->mmnHelp->trigger();
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_TRUE(Dialogs->Messages[0].startsWith(QStringLiteral("ABBREVIATION （略号の意味）\n\nan\t")));
    EXPECT_TRUE(ej->isVisible()); // several stay open
    je->actClose->trigger();
    // Closing only schedules the window's deletion, and no event loop runs here to carry it out,
    // so the deferred deletes are sent by hand. LastResult is then null even though the earlier
    // English window was left open: it does not fall back to an older one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Dic().LastResult());
}

// Three refusals, each with its own beep and message: no file with a word selected, a file but an
// empty selection, and a file that cannot be read. The English list is written after Make, so the
// second message also shows that the command looks for the file when it is triggered.
TEST_F(DictionaryWindowTest, LookupRefusalsComeAfterABeepAndOpenNothing) {
    Make();
    Text("book");
    Select(0, 4);
    Trigger("ToolEngToJap");
    WriteBytes(Path("E_to_J.dic"), "book\r\nx\r\n");
    Select(4, 4);
    Trigger("ToolEngToJap");
    // A folder in the file's place cannot be read: the system's words, no window.
    QDir(Dir.path()).mkdir(QStringLiteral("J_to_E.dic"));
    Select(0, 4);
    Trigger("ToolJapToEng");
    ASSERT_EQ(Dialogs->Messages.size(), 3u);
    EXPECT_EQ(Dialogs->Messages[0], QStringLiteral("辞書ファイルが見つかりません。"));
    EXPECT_EQ(Dialogs->Messages[1], QStringLiteral("単語を選択してください。"));
    EXPECT_TRUE(Dialogs->Messages[2].startsWith(QStringLiteral("error: ")));
    EXPECT_EQ(Dialogs->Beeps, 3);
    EXPECT_FALSE(Dic().LastResult());
}

// Only "Teh" reaches the dialog, since "cat" is in the list. One undo must bring back the whole
// uncorrected text and go no further, not to the state before the text was loaded.
TEST_F(DictionaryWindowTest, CorrectionIsOneUndoStepAndKeepsTheDocumentModified) {
    Lists(List({"cat", "the"}));
    Make();
    Text("Teh cat");
    std::vector<std::string> shown;
    Dic().SetDialogFactory(Script({{TPress::Change, "The"}}, shown));
    Trigger("ToolSpell");
    EXPECT_EQ(shown, std::vector<std::string>{"Teh"});
    EXPECT_EQ(Rows(), "The cat");
    EXPECT_TRUE(Form->Editor().Edited());
    EXPECT_EQ(Dialogs->Beeps, 1);
    Trigger("EditUndo1");
    EXPECT_EQ(Rows(), "Teh cat");
}

TEST_F(DictionaryWindowTest, UnchangedResultLeavesDocumentCaretAndUndoAlone) {
    Lists(List({"cat", "the"}));
    Make();
    Text("The cat");
    Type("x"); // a modified document with an undo step
    // The caret is moved off the place where typing left it, so a check that rewrote the text or
    // reset the caret would show.
    Form->Core().SetCaretPos({2, 0});
    const int group = Form->Core().UndoGroup();
    // Both ways of ending without a change are tried on the same document; the second pass relies
    // on the first having altered nothing.
    for (TPress::TButton last : {TPress::SkipAll, TPress::Cancel}) {
        std::vector<std::string> shown;
        Dic().SetDialogFactory(Script({{last, ""}}, shown));
        Trigger("ToolSpell");
        EXPECT_EQ(shown, std::vector<std::string>{"xThe"});
        EXPECT_EQ(Rows(), "xThe cat");
        EXPECT_TRUE(Form->Editor().Edited());
        EXPECT_EQ(Form->Core().CaretPos(), (TPoint{2, 0}));
        EXPECT_EQ(Form->Core().UndoGroup(), group);
    }
    // A single undo removes the typed "x", which proves that neither check put a step of its own
    // on top.
    Trigger("EditUndo1");
    EXPECT_EQ(Rows(), "The cat");
}

// "teh" stands three times, and bytes 6 to 9 select the second on row 0. The other two must stay,
// so the result has to go back to the selected place and not to the first match.
TEST_F(DictionaryWindowTest, SelectionIsCorrectedWhereItStands) {
    Lists(List({"x", "the"}));
    Make();
    Text("teh x teh\r\nteh");
    Select(6, 9);
    std::vector<std::string> shown;
    Dic().SetDialogFactory(Script({{TPress::Change, "the"}}, shown));
    Trigger("ToolSpell");
    EXPECT_EQ(Rows(), "teh x the\r|teh");
}

TEST_F(DictionaryWindowTest, UnwritableUserListKeepsTheCorrections) {
    Lists(List({"cat"}));
    // The user list sits beside the settings; a folder in its place cannot be written.
    QDir(Dir.path()).mkdir(QStringLiteral("user.dic"));
    Make();
    Text("Teh dog cat");
    std::vector<std::string> shown;
    // Adding "dog" fails when the list is saved, yet the change made before it still reaches the
    // document, one error is reported, and the word counts as known in memory.
    Dic().SetDialogFactory(Script({{TPress::Change, "The"}, {TPress::Add, "dog"}}, shown));
    Trigger("ToolSpell");
    EXPECT_EQ(Rows(), "The dog cat");
    ASSERT_EQ(Dialogs->Errors, 1);
    EXPECT_TRUE(Dic().Speller().Known("dog"));
}

// The real dialog, its buttons clicked while it runs modally.
TEST_F(DictionaryWindowTest, TheDialogsButtonsDriveTheCheck) {
    Lists(List({"cat", "the"}));
    Make();
    Text("Teh cat dgo cat");
    std::vector<QString> seen;
    // Declared before it is assigned so that the lambda can queue itself again. It captures by
    // reference, which holds because Trigger returns only once the modal dialog has ended.
    std::function<void()> step;
    int stepNo = 0;
    step = [&] {
        // The timer may fire before the dialog is up; it then tries again 10 ms later.
        auto* d = qobject_cast<TvelSpellerF*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(10, step);
            return;
        }
        seen.push_back(d->txtspell->text() + QLatin1Char('|') + d->lblcontext->text());
        if (stepNo++ == 0) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("KolmEditor - スペルチェッカ"));
            EXPECT_EQ(d->size(), QSize(375, 153));
            EXPECT_TRUE(d->btnAdd->isVisible());
            EXPECT_EQ(d->btnskipall->toolTip(),
                      QStringLiteral("これ以降全ての単語のチェックを無視して終了する"));
            EXPECT_EQ(d->lblcontext->toolTip(), QStringLiteral("look ahead box"));
            d->txtspell->setText(QStringLiteral("The"));
            d->btnchange->click();
            // Queued for the next unknown word. Without it nothing would answer the dialog and
            // Trigger would not return.
            QTimer::singleShot(0, step);
        } else {
            d->btnSkip->click(); // the last unknown word: the dialog ends with OK
        }
    };
    QTimer::singleShot(0, step);
    Trigger("ToolSpell");
    // The context box begins at the word being asked about, so it shrinks from the whole text to
    // "dgo cat ", with a blank after the last word.
    EXPECT_EQ(seen,
              (std::vector<QString>{QStringLiteral("Teh|Teh cat dgo cat "), QStringLiteral("dgo|dgo cat ")}));
    EXPECT_EQ(Rows(), "The cat dgo cat");
}

} // namespace
