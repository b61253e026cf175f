// The find and replace dialogs driven through their buttons and keys on a shown editor: what gets
// selected and replaced, the messages (answered by the test), the options, the prefill from the
// selection, and text the code page cannot hold.
#include "WidgetFixture.h"

#include <app/searchui/SearchCommands.h>

#include <FakeBoxes.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <ostream>
#include <vector>

namespace kolm {
// Selections read as (x, y) in failure messages.
inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace kolm

namespace kolm::test {
namespace {

enum class TMessageBoxKind { Information, Warning, Confirm };

// One message box as the test saw it. The boxes append to the list in the order shown, so shown[n]
// is the n-th message since the list was last cleared.
struct TShown {
    TMessageBoxKind kind;
    std::string text; // UTF-8
};

class SearchCommands : public EditorFixture {
protected:
    // The base SetUp runs first because the commands are built on *ed. The three handlers stand in
    // for the user: each notes its kind and text, and the test reads them afterwards.
    void SetUp() override {
        EditorFixture::SetUp();
        boxes.OnInformation = [this](const QString& t) {
            shown.push_back({TMessageBoxKind::Information, t.toStdString()});
        };
        boxes.OnWarning = [this](const QString& t) {
            shown.push_back({TMessageBoxKind::Warning, t.toStdString()});
        };
        boxes.OnAskOkCancel = [this](const QString& t) {
            shown.push_back({TMessageBoxKind::Confirm, t.toStdString()});
            // Read at the moment of asking, so a test can change its answer between two clicks.
            return confirmAnswer;
        };
        cmds = std::make_unique<TSearchCommands>(*ed, boxes, nullptr);
    }
    void TearDown() override {
        // The commands were built on *ed, so they go before the base fixture takes the editor
        // down.
        cmds.reset();
        EditorFixture::TearDown();
    }

    TSearchDialog& Find() { return cmds->FindDialog1(); }
    TSearchDialog& Replace() { return cmds->ReplaceDialog1(); }
    // The selection as text positions (the rows have no tabs).
    std::pair<TPoint, TPoint> Sel() { return {core().SelArea().SelStart(), core().SelArea().SelEnd()}; }
    // Selects from a to b with b as the active end, and puts the caret there as well. X counts
    // bytes, so a Japanese character takes two.
    void Select(TPoint a, TPoint b) {
        core().SelArea().SetAnchorPos(a);
        core().SelArea().SetActivePos(b);
        core().SetCaretPos(b);
    }
    // Clears both the stream selection and the row selection. Tests call it before a search that
    // has to start at the top of the document, since a search with a selection goes on from that
    // selection.
    void NoSelection() {
        core().SelArea().Collapse();
        core().SelArea().ClearRowSel();
    }
    // Sends the press straight to the widget, so it does not depend on which window has the focus.
    void Return(QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    TFakeBoxes boxes;
    std::unique_ptr<TSearchCommands> cmds;
    std::vector<TShown> shown;
    bool confirmAnswer = true;
};

using Span = std::pair<TPoint, TPoint>;

TEST_F(SearchCommands, FindButtonEnterAndFindNextWalkDownThenReportNotFound) {
    Rows("abc abc\r|xabc");
    bool available = false;
    // Connected before the first command, since the check below expects SearchFind1 to have raised
    // the signal, even with no find text typed yet.
    QObject::connect(cmds.get(), &TSearchCommands::findNextAvailable, [&](bool v) { available = v; });
    core().SetCaretPos({2, 1}); // nothing selected: the dialog's find starts at the top anyway
    cmds->SearchFind1();
    EXPECT_TRUE(available);
    ASSERT_TRUE(Find().isVisible());
    Find().edFind->setText(QStringLiteral("abc"));

    Find().btnFindNext->click();
    EXPECT_EQ(Sel(), (Span{{0, 0}, {3, 0}}));
    Return(Find().edFind); // Enter in the text is find next
    EXPECT_EQ(Sel(), (Span{{4, 0}, {7, 0}}));
    cmds->SearchFindNext1();
    EXPECT_EQ(Sel(), (Span{{1, 1}, {4, 1}}));
    EXPECT_TRUE(shown.empty());

    // The last match, bytes 1 to 4 of row 1, is selected and nothing follows it. The search does
    // not wrap to the top: it shows one message.
    cmds->SearchFindNext1();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, TMessageBoxKind::Information);
    EXPECT_EQ(shown[0].text, "現在位置より下に検索文字列 \"abc\" は見つかりませんでした。");
    EXPECT_EQ(Sel(), (Span{{1, 1}, {4, 1}})); // a failed search leaves the selection
}

TEST_F(SearchCommands, MatchCaseAndWholeWordBoxesTakeEffect) {
    Rows("Cat cat-dog cat\r|");
    // "Cat" is at bytes 0 to 3, the "cat" of "cat-dog" at 4 to 7 and the last "cat" at 12 to 15.
    // Whole word passes over the middle one, so the hyphen does not end a word here.
    const struct {
        const char* name;
        bool matchCase, wholeWord;
        Span expected;
    } cases[] = {
        {"case ignored finds Cat", false, false, {{0, 0}, {3, 0}}},
        {"match case skips Cat", true, false, {{4, 0}, {7, 0}}},
        {"whole word skips cat-dog", true, true, {{12, 0}, {15, 0}}},
        {"whole word without case takes Cat", false, true, {{0, 0}, {3, 0}}},
    };
    for (TSearchDialog* dlg : {&Find(), &Replace()}) {
        dlg->Present();
        dlg->edFind->setText(QStringLiteral("cat"));
        for (const auto& c : cases) {
            // Each case has to start at the top. Without this the fourth would go on from byte 15,
            // after the match of the third, and miss "Cat" at 0.
            NoSelection();
            dlg->chkMatchCase->setChecked(c.matchCase);
            dlg->chkWholeWord->setChecked(c.wholeWord);
            dlg->btnFindNext->click();
            EXPECT_EQ(Sel(), c.expected) << dlg->objectName().toStdString() << ": " << c.name;
        }
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(SearchCommands, ReplaceConfirmsReplacesAndSelectsTheNext) {
    Rows("a b a\r|");
    cmds->SearchReplace1();
    Replace().edFind->setText(QStringLiteral("a"));
    Replace().edReplace->setText(QStringLiteral("日"));

    Replace().btnReplace->click(); // nothing selected: finds the first one, asks, replaces
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, TMessageBoxKind::Confirm);
    EXPECT_EQ(shown[0].text, "置換してよろしいですか？");
    EXPECT_EQ(core().Rows(0), Sjis("日 b a\r"));
    // 日 takes two bytes where "a" took one, so the last "a" moves from byte 4 to byte 5. The
    // replace selects it at once, ready for the next click.
    EXPECT_EQ(Sel(), (Span{{5, 0}, {6, 0}}));

    // The selected "a" is already a match, so this click asks straight away. That question is
    // shown[1] and the failed search after it is shown[2].
    confirmAnswer = false; // Cancel keeps the text, then the search goes on and finds nothing
    Replace().btnReplace->click();
    EXPECT_EQ(core().Rows(0), Sjis("日 b a\r"));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, "現在位置より下に検索文字列 \"a\" は見つかりませんでした。");

    // With nothing selected the whole document is searched, and the message leaves out the words
    // "below the current position" that the one above has.
    NoSelection();
    Replace().edFind->setText(QStringLiteral("zz"));
    Replace().btnReplace->click();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].text, "検索文字列 \"zz\" は見つかりませんでした。");
}

TEST_F(SearchCommands, ReplaceAllReportsTheCountAndRunsBusy) {
    Rows("aaa\r|");
    bool busyDuringChange = false;
    // Looks at the editor from inside a change, the only point where the test can see the busy
    // state: an override cursor is set and the scroll bars are off. Both must be back once the
    // click returns.
    core().OnChange = [&] {
        busyDuringChange = QGuiApplication::overrideCursor() != nullptr && ed->ScrollBars() == ssNone;
    };
    cmds->SearchReplace1();
    Replace().edFind->setText(QStringLiteral("a"));
    // The replacement contains the find text. Each inserted "ba" must be stepped over, or its "a"
    // would be found again; three matches give "bababa" and a count of 3.
    Replace().edReplace->setText(QStringLiteral("ba"));
    Replace().btnReplaceAll->click();
    EXPECT_EQ(core().Rows(0), "bababa\r");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, TMessageBoxKind::Information);
    EXPECT_EQ(shown[0].text, "3 個の文字列を置換しました。");
    EXPECT_TRUE(busyDuringChange);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ed->ScrollBars(), ssBoth);

    // A replace all that finds nothing has to give the cursor back too.
    NoSelection();
    Replace().edFind->setText(QStringLiteral("zz"));
    Replace().btnReplaceAll->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "検索文字列 \"zz\" は見つかりませんでした。");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The dialogs' buttons are no actions of the window: each finishes a re-fold under way in slices
// before it reads or changes the document.
TEST_F(SearchCommands, DialogButtonsFinishASlicedRefoldFirst) {
    cmds->SearchFind1();
    cmds->SearchReplace1();
    const std::pair<const char*, QPushButton*> buttons[] = {{"find", Find().btnFindNext},
                                                            {"replace dialog find", Replace().btnFindNext},
                                                            {"replace", Replace().btnReplace},
                                                            {"replace all", Replace().btnReplaceAll}};
    for (const auto& [name, button] : buttons) {
        Rows("aaa\r|");
        NoSelection();
        Find().edFind->setText(QStringLiteral("a"));
        Replace().edFind->setText(QStringLiteral("a"));
        Replace().edReplace->setText(QStringLiteral("b"));
        const std::string before = core().Text();
        int turns = 0;
        // Starting values that fail the checks below if the third turn never comes.
        std::string atEnd = "(not finished)";
        bool selectedAtEnd = true;
        ed->RunInSlices(
            [&](int rows, bool) {
                // Calls with no rows are not counted. The work ends on the third call that has
                // some, so it is still pending when the button is clicked.
                if (rows == 0 || ++turns < 3) return false;
                // Taken as the last slice ends. Unchanged text and no selection at this point show
                // that the button had not yet searched or replaced anything.
                atEnd = core().Text();
                selectedAtEnd = core().SelArea().HasSel();
                return true;
            },
            [] { return 0.0; });
        ASSERT_TRUE(ed->FoldPending()) << name;
        button->click();
        EXPECT_FALSE(ed->FoldPending()) << name;
        EXPECT_EQ(atEnd, before) << name;
        EXPECT_FALSE(selectedAtEnd) << name;
    }
}

TEST_F(SearchCommands, DialogsArePrefilledFromTheSelection) {
    Rows(Sjis("前日本語後\r|次の行"));
    // 前 is bytes 0 and 1, so 2 to 8 covers the three characters of 日本語.
    Select({2, 0}, {8, 0});
    cmds->SearchFind1();
    EXPECT_EQ(Find().FindText().toStdString(), "日本語");
    cmds->SearchReplace1();
    EXPECT_EQ(Replace().FindText().toStdString(), "日本語");

    // Over a paragraph end only the first line goes in; with nothing selected the text stays.
    Select({6, 0}, {4, 1});
    // Row 0 gives bytes 6 to 10, which are 語後. The paragraph end at byte 10 and the selected part
    // of row 1 stay out of the dialog.
    cmds->SearchFind1();
    EXPECT_EQ(Find().FindText().toStdString(), "語後");
    NoSelection();
    cmds->SearchFind1();
    EXPECT_EQ(Find().FindText().toStdString(), "語後");
}

// A NUL byte is searched like any other byte: the selection that holds one fills the dialog, and
// the search finds it and does not stop at it.
TEST_F(SearchCommands, TextWithANulIsFoundWholeAndSearchRunsPastANul) {
    // The length is given because a plain literal would end at the first NUL. The nine bytes hold
    // "x NUL y" at 0 and again at 6, with a lone NUL at 4 that the search has to pass.
    Rows(std::string("x\0y \0 x\0y", 9));
    Select({0, 0}, {3, 0});
    cmds->SearchFind1();
    EXPECT_EQ(Find().FindText(), QString::fromUtf16(u"x\0y", 3));
    Find().btnFindNext->click(); // from the end of the selection
    EXPECT_EQ(Sel(), (Span{{6, 0}, {9, 0}}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(SearchCommands, TextTheCodePageCannotHoldIsRefused) {
    Rows("abc\r|");
    const std::string before = Describe(core());
    cmds->SearchReplace1();
    // The second case looks for an "a" that is in the row, so only the replacement can be what
    // stops it. Either way the user gets one warning, nothing is selected and the document stays
    // as it was.
    const struct {
        const char* name;
        QString find, replacement;
        QPushButton* button;
        const char* message;
    } cases[] = {
        {"find text", QStringLiteral("a한"), QString(), Replace().btnFindNext,
         "検索する文字列に Shift_JIS で表せない文字が含まれています。"},
        {"replace text", QStringLiteral("a"), QStringLiteral("한"), Replace().btnReplaceAll,
         "置換後の文字列に Shift_JIS で表せない文字が含まれています。"},
    };
    for (const auto& c : cases) {
        shown.clear();
        NoSelection();
        Replace().edFind->setText(c.find);
        Replace().edReplace->setText(c.replacement);
        c.button->click();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].kind, TMessageBoxKind::Warning) << c.name;
        EXPECT_EQ(shown[0].text, c.message) << c.name;
        EXPECT_FALSE(core().SelArea().HasSel()) << c.name;
        EXPECT_EQ(Describe(core()), before) << c.name;
    }
}

// With no text to look for, find next shows the dialog and no message, and its button stays
// disabled while the text is empty.
TEST_F(SearchCommands, FindNextWithoutAFindTextOpensTheFindDialog) {
    Rows("abc");
    cmds->SearchFindNext1();
    EXPECT_TRUE(Find().isVisible());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(Find().btnFindNext->isEnabled());
}

} // namespace
} // namespace kolm::test
