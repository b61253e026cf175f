// The options dialog alone, with answered boxes and pickers: the dependencies between controls, the
// checks of leaving a field, and OK refusing a bad field before anything is applied.
#include <editor/FontResolver.h>
#include <options/HotKeyEdit.h>
#include <options/OptionDialogs.h>
#include <options/PagesDlgOption.h>
#include <options/ShortcutTable.h>
#include <options/SsEdit.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace kolm;
using namespace kolm::options;

namespace {

// Tests the options dialog without a main window: scripted boxes and pickers answer for the user,
// and an apply hook collects in Applied what OK hands over. A test builds the dialog with Make,
// calls Show where focus or real key and mouse input matters, then works the public controls. The
// outcome is read from three places: the recorded messages, Applied and the state of the controls.
// A refused OK shows as one message with Applied still empty. The closing tests cover the hot-key
// box and the font lists, and need no dialog.
struct TBoxes : IMessageBoxes {
    int Beeps = 0;
    QStringList Messages;
    void Beep() override { ++Beeps; }
    TAnswer AskYesNoCancel(QWidget*, const QString&) override { return TAnswer::Cancel; }
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    void Information(QWidget*, const QString& text, const QString& = QString()) override { Messages << text; }
    bool AskOkCancel(QWidget*, const QString&) override { return false; }
    void Warning(QWidget*, const QString& text) override { Messages << text; }
    std::optional<QString> Input(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void Error(QWidget*, const QString& text) override { Messages << text; }
};

// Each call takes the front answer of its queue, so answers must be queued in the order of the
// clicks. An empty queue counts as a cancelled picker.
struct TPickers : IOptionDialogs {
    std::deque<std::optional<TColor>> Colors;
    std::deque<std::optional<QFont>> Fonts;
    std::deque<QString> Folders; // empty: cancelled
    // Filled before the answer is looked up, so cancelled font requests are recorded too.
    std::vector<bool> FixedOnly;
    std::optional<TColor> PickColor(QWidget*, TColor) override {
        if (Colors.empty()) return std::nullopt;
        auto c = Colors.front();
        Colors.pop_front();
        return c;
    }
    std::optional<QFont> PickFont(QWidget*, const QFont&, bool fixedOnly) override {
        FixedOnly.push_back(fixedOnly);
        if (Fonts.empty()) return std::nullopt;
        auto f = Fonts.front();
        Fonts.pop_front();
        return f;
    }
    std::optional<QString> PickFolder(QWidget*, const QString&, const QString&) override {
        if (Folders.empty()) return std::nullopt;
        const QString f = Folders.front();
        Folders.pop_front();
        // The empty entry is already popped here, so a cancel uses up its place in the queue like
        // an answer does.
        if (f.isEmpty()) return std::nullopt;
        return f;
    }
};

struct TNoShortcuts : IShortcutTable {
    // Items returns a reference, so the empty list has to live in the object; a local one would be
    // gone by the time the dialog reads it.
    std::vector<TShortcutItem> None;
    const std::vector<TShortcutItem>& Items() const override { return None; }
    QKeySequence Assigned(const std::string&) const override { return {}; }
    void SetAssigned(const std::string&, const QKeySequence&) override {}
    bool Store() override { return true; }
};

// Values as a window with the default settings hands them over.
TOptionValues Defaults() {
    // Only fields that differ from a fresh TOptionValues need a line here. Several tests compare
    // against this function, so a changed value can shift what they expect.
    TOptionValues v;
    v.RemLastWin = true;
    // Index into the fold combo box: 0 is no folding, 1 the window edge, 2 a fixed width. Only 2
    // enables the width field, which is why tests of that field set it.
    v.FoldLine = 1;
    v.WrapPos = 70;
    v.WordWrap = v.JpnBanBreak = true;
    v.BanHead = "!)";
    v.BanEnd = "(";
    v.Cr = v.AnsiSpace = v.WrapLine = true;
    v.QuoteStr = ">";
    v.DspQuote = v.DspTag = true;
    v.HistoryNum = 10;
    v.AutoIndent = v.AutoJpnIndent = true;
    v.RowPich = 2;
    v.TabSize = 6;
    v.Tab = true;
    v.DspURL = v.OpenURL = v.SendMail = true;
    v.ClipHisOn = v.ClipMove = v.HisToClip = true;
    v.ClipHisNum = 20;
    v.FontColor = clWindowText;
    v.Color = clWindow;
    // Red is in the lowest byte, so 0xFF0000 is blue. The colour test shows the same order when
    // 0x00FFFF turns up as #ffff00.
    v.ColURL = 0xFF0000;
    v.ColMail = 0x008000;
    v.DisplayName = v.PrintName = "IPAGothic";
    v.DisplaySize = v.PrintSize = 11;
    v.LastFolderRem = true;
    v.TopMargin = v.BottomMargin = v.LeftMargin = v.RightMargin = 15;
    v.LineMargin = 2;
    v.Header = "[%F]";
    v.HeaderAlign = 3;
    v.Footer = "- %p -";
    v.FooterAlign = 2;
    return v;
}

class DialogTest : public ::testing::Test {
protected:
    TBoxes Boxes;
    TPickers Pickers;
    TNoShortcuts Shortcuts;
    std::vector<TOptionValues> Applied;
    // Declared last so that it is destroyed first: the dialog holds pointers to Boxes, Pickers and
    // Shortcuts, and its Apply hook writes to Applied.
    std::unique_ptr<TPagesDlgOption> Dlg;

    // May be called again within one test. The new dialog replaces the old one, which ends any
    // reference from an earlier call, while Applied keeps growing across calls.
    TPagesDlgOption& Make(const TOptionValues& v = Defaults()) {
        TOptionsHooks h;
        h.Boxes = &Boxes;
        h.Pickers = &Pickers;
        h.Shortcuts = &Shortcuts;
        h.Apply = [this](const TOptionValues& values) { Applied.push_back(values); };
        Dlg = std::make_unique<TPagesDlgOption>(v, std::move(h));
        return *Dlg;
    }
    void Show() {
        Dlg->show();
        QApplication::setActiveWindow(Dlg.get());
        // Focus counts only in the active window, so the tests wait for it. A failed assertion
        // here leaves just this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Dlg.get()));
    }
};

} // namespace

TEST_F(DialogTest, OpensOnTheBasicPageWithTheValuesFilledIn) {
    TOptionValues v = Defaults();
    // These four differ from Defaults (TabSize 8 instead of 6, for example), so a control that
    // ignored the values passed in could not pass by showing the usual ones.
    v.CharPich = 3;
    v.TabSize = 8;
    v.ClipHisNum = 5;
    v.HistoryNum = 3;
    TPagesDlgOption& d = Make(v);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("KolmEditor のオプション"));
    EXPECT_EQ(d.Pages->currentWidget(), d.tabBasic);
    EXPECT_EQ(d.Pages->count(), 9);
    EXPECT_EQ(d.Pages->tabText(4), QString::fromUtf8("　色"));
    EXPECT_EQ(d.cmbFoldLine->currentIndex(), 1);
    EXPECT_EQ(d.edWrapPos->text(), QStringLiteral("70"));
    EXPECT_EQ(d.ssEditCharPich->PlainText(), QStringLiteral("3"));
    EXPECT_EQ(d.cmbTabSize->currentText(), QStringLiteral("8"));
    EXPECT_EQ(d.cmbClipHisNum->currentText(), QStringLiteral("5"));
    EXPECT_EQ(d.cmbHistory->currentText(), QStringLiteral("3"));
    EXPECT_EQ(d.edBanHead->text(), QStringLiteral("!)"));
    EXPECT_TRUE(d.radLastWin->isChecked());
    // OK with nothing changed hands back what came in.
    d.OKBtnClick();
    ASSERT_EQ(Applied.size(), 1u);
    // The whole structure is compared, so a page that changes a value merely by showing it fails
    // here.
    EXPECT_EQ(Applied[0], v);
}

TEST_F(DialogTest, StoredValuesBeyondAListShowAsItsNearestItem) {
    TOptionValues v = Defaults();
    // All three lie past the end of their lists: 20 shows as 16 in the first two, 50 shows as 36
    // in the last.
    v.HistoryNum = 20;
    v.TabSize = 20;
    v.ClipHisNum = 50;
    TPagesDlgOption& d = Make(v);
    EXPECT_EQ(d.cmbHistory->currentText(), QStringLiteral("16"));
    EXPECT_EQ(d.cmbTabSize->currentText(), QStringLiteral("16"));
    EXPECT_EQ(d.cmbClipHisNum->currentText(), QStringLiteral("36"));
    d.OKBtnClick();
    ASSERT_EQ(Applied.size(), 1u);
    // OK applies what the list shows, not what was stored. Opening the dialog and accepting it
    // therefore turns a stored 20 into 16, with no edit by the user.
    EXPECT_EQ(Applied[0].HistoryNum, 16);
    EXPECT_EQ(Applied[0].TabSize, 16);
    EXPECT_EQ(Applied[0].ClipHisNum, 36);
}

TEST_F(DialogTest, ControlsFollowTheControlsTheyDependOn) {
    TPagesDlgOption& d = Make();
    // The steps share one dialog and build on each other, so their order matters. The line-break
    // step, for example, needs the folding that the step before it turned back on, or its fields
    // would be disabled already.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::pair<QWidget*, bool>> enabled;
    };
    const auto pickFold = [&](int i) {
        d.cmbFoldLine->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit d.cmbFoldLine->activated(i);
    };
    const std::vector<Step> steps = {
        {"filled: window edge",
         [] {},
         {{d.chkWordWrap, true}, {d.chkJpnBanBreak, true}, {d.edWrapPos, false}, {d.edBanHead, true}}},
        {"no folding",
         [&] { pickFold(0); },
         {{d.chkWordWrap, false},
          {d.chkJpnBanBreak, false},
          {d.edWrapPos, false},
          {d.edBanHead, false},
          {d.edBanEnd, false}}},
        {"fixed width",
         [&] { pickFold(2); },
         {{d.chkWordWrap, true}, {d.chkJpnBanBreak, true}, {d.edWrapPos, true}, {d.edBanHead, true}}},
        {"line-break rules off",
         [&] { d.chkJpnBanBreak->setChecked(false); },
         {{d.edBanHead, false}, {d.edBanEnd, false}}},
        {"auto indent off", [&] { d.chkAutoIndent->setChecked(false); }, {{d.chkAutoJpnIndent, false}}},
        {"soft tabs", [&] { d.chkSoftTab->setChecked(true); }, {{d.chkTab, false}}},
        {"links off",
         [&] { d.chkDspUrl->setChecked(false); },
         {{d.chkOpenUrl, false}, {d.chkSendMail, false}}},
        {"history move off",
         [&] { d.chkClipMove->setChecked(false); },
         {{d.chkHisToClip, false}, {d.cmbClipHisNum, true}}},
        {"history off",
         [&] { d.chkClipHisOn->setChecked(false); },
         {{d.cmbClipHisNum, false}, {d.chkClipMove, false}, {d.chkHisToClip, false}}},
        {"fixed folder",
         [&] { d.radFixedFolder->setChecked(true); },
         {{d.edFolder, true}, {d.btnFolder, true}}},
        {"last folder",
         [&] { d.radLastFolder->setChecked(true); },
         {{d.edFolder, false}, {d.btnFolder, false}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        for (const auto& [w, on] : s.enabled)
            EXPECT_EQ(w->isEnabled(), on) << w->metaObject()->className();
    }
    // Turning auto indent off also unticks the dependent box, which Defaults had ticked; the other
    // dependents are checked for being disabled only.
    EXPECT_FALSE(d.chkAutoJpnIndent->isChecked());
}

// The same rules as in the step table, but with no control touched: the dialog has to apply them
// while it fills itself in.
TEST_F(DialogTest, DependenciesHoldForTheFilledValues) {
    TOptionValues v = Defaults();
    v.FoldLine = 0;
    // AutoJpnIndent stays true from Defaults, so the unticked box found below is the dialog's
    // doing and not the stored value.
    v.AutoIndent = false;
    v.SoftTab = true;
    v.DspURL = false;
    v.ClipHisOn = false;
    TPagesDlgOption& d = Make(v);
    EXPECT_FALSE(d.edWrapPos->isEnabled());
    EXPECT_FALSE(d.chkWordWrap->isEnabled());
    EXPECT_FALSE(d.chkAutoJpnIndent->isEnabled());
    EXPECT_FALSE(d.chkAutoJpnIndent->isChecked());
    EXPECT_FALSE(d.chkTab->isEnabled());
    EXPECT_FALSE(d.chkOpenUrl->isEnabled());
    EXPECT_FALSE(d.chkClipMove->isEnabled());
}

TEST_F(DialogTest, LeavingAFieldChecksItOnceAndKeepsTheFocus) {
    struct Case {
        const char* name;
        // A pointer to member, because each case builds a new dialog and the box must be looked up
        // in that one.
        TSsEdit* TPagesDlgOption::*box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"character spacing above 10", &TPagesDlgOption::ssEditCharPich, "11",
         "10 以下の数値にしてください。"},
        {"row spacing above 20", &TPagesDlgOption::ssEditRowPich, "21", "20 以下の数値にしてください。"},
        {"print line spacing above 30", &TPagesDlgOption::ssEditLine, "31", "30 以下の数値にしてください。"},
        {"negative margin", &TPagesDlgOption::ssEditTop, "-1", "マイナスの数値は入力できません。"},
        {"no number", &TPagesDlgOption::ssEditLeft, "ab", "入力値 ab は，数値として認識できません"},
        {"empty", &TPagesDlgOption::ssEditRight, "", "値が入っていません"},
        {"fold width empty", &TPagesDlgOption::edWrapPos, "", "折り返し文字数を指定してください。"},
        {"fold width not a number", &TPagesDlgOption::edWrapPos, "a",
         "適切な値が入力されませんでした。\r\n\r\n# 半角数字 # を入力してください。"},
        {"fold width zero", &TPagesDlgOption::edWrapPos, "0",
         "適切な値が入力されませんでした。\r\n\r\n# 半角数字 # を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place clears the counters but keeps the object's address, which the dialogs
        // hold through their hooks.
        Boxes = {};
        TOptionValues v = Defaults();
        // With the fold mode of Defaults the width field is disabled and could not take the focus.
        v.FoldLine = 2;
        TPagesDlgOption& d = Make(v);
        Show();
        TSsEdit* box = d.*c.box;
        // A widget on a hidden page cannot hold the focus, so the page of the box comes to the
        // front first.
        d.ShowPage(box == d.edWrapPos                                  ? TOptionsPage::Basic
                   : box == d.ssEditCharPich || box == d.ssEditRowPich ? TOptionsPage::Display
                                                                       : TOptionsPage::Print);
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus());
        box->setText(QString::fromUtf8(c.text));
        // Leaving for the OK button by the keyboard.
        d.OKBtn->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Boxes.Messages, QStringList{QString::fromUtf8(c.message)});
        // Refusing moves the focus out and back in again. One beep and one message show that this
        // round trip does not run the check a second time.
        EXPECT_EQ(Boxes.Beeps, 1);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(Applied.empty());
    }
}

TEST_F(DialogTest, AClickThatARefusedLeaveKeptOutDoesNothing) {
    TPagesDlgOption& d = Make();
    Show();
    d.ShowPage(TOptionsPage::Display);
    d.ssEditCharPich->setFocus(Qt::TabFocusReason);
    d.ssEditCharPich->setText(QStringLiteral("11"));
    const bool wasTicked = d.chkCr->isChecked();
    // The press takes the focus from the spacing box, whose 11 is over the limit of 10. The
    // refusal must also swallow the rest of the click, or the box would toggle behind the message.
    QTest::mouseClick(d.chkCr, Qt::LeftButton);
    EXPECT_EQ(d.chkCr->isChecked(), wasTicked);
    // OK clicked: one message, nothing applied, the dialog still open.
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    // One message from the tick box and one from OK. A third would mean that OK ran its own check
    // on top of the refused leave.
    EXPECT_EQ(Boxes.Messages.size(), 2);
    EXPECT_TRUE(Applied.empty());
    EXPECT_TRUE(d.isVisible());
    // A page tab too.
    const QRect tab = d.Pages->tabBar()->tabRect(int(TOptionsPage::Print));
    // The tab bar must neither switch the page nor lose the message: the count goes from 2 to 3
    // and the Display page stays.
    QTest::mouseClick(d.Pages->tabBar(), Qt::LeftButton, {}, tab.center());
    EXPECT_EQ(d.Pages->currentWidget(), d.tabDisplay);
    EXPECT_EQ(Boxes.Messages.size(), 3);
    EXPECT_TRUE(d.ssEditCharPich->hasFocus());
    // Fixed, the tab works.
    d.ssEditCharPich->setText(QStringLiteral("10"));
    // 10 is the highest spacing allowed, so this also tests the limit from its accepted side.
    QTest::mouseClick(d.Pages->tabBar(), Qt::LeftButton, {}, tab.center());
    EXPECT_EQ(d.Pages->currentWidget(), d.tabPrint);
    EXPECT_EQ(Boxes.Messages.size(), 3);
}

TEST_F(DialogTest, CancelAndEscapeLeaveABadFieldWithoutAMessage) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        Boxes = {};
        TPagesDlgOption& d = Make();
        Show();
        d.ShowPage(TOptionsPage::Display);
        d.ssEditCharPich->setFocus(Qt::TabFocusReason);
        // 99 is over the limit, so any ordinary leave would bring up a message; only the way out
        // by Cancel or Escape must not.
        d.ssEditCharPich->setText(QStringLiteral("99"));
        if (escape)
            QTest::keyClick(d.ssEditCharPich, Qt::Key_Escape);
        else
            QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
        EXPECT_TRUE(Boxes.Messages.isEmpty());
        // A QDialog reports Rejected before it is closed as well, so it is the visibility check
        // after this one that proves the dialog went away.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(Applied.empty());
    }
}

TEST_F(DialogTest, OkChecksEveryFieldFirstAndShowsTheBadOnesPage) {
    struct Case {
        const char* name;
        // Changes the text without giving the field the focus. The leave check therefore never
        // runs, and OK alone has to find the bad value.
        std::function<void(TPagesDlgOption&)> spoil;
        QWidget* TPagesDlgOption::*page;
        const char* message;
    };
    // The pasted 123 breaks two rules, the limit of 20 and the text length, and the length is what
    // gets reported. The quote mark and footer cases hold characters that Shift_JIS lacks, and
    // their messages name the field.
    const Case cases[] = {
        {"fold width", [](TPagesDlgOption& d) { d.edWrapPos->setText(QStringLiteral("abc")); },
         &TPagesDlgOption::tabBasic,
         "適切な値が入力されませんでした。\r\n\r\n# 半角数字 # を入力してください。"},
        {"print line spacing", [](TPagesDlgOption& d) { d.ssEditLine->setText(QStringLiteral("40")); },
         &TPagesDlgOption::tabPrint, "30 以下の数値にしてください。"},
        {"row spacing pasted too long",
         [](TPagesDlgOption& d) { d.ssEditRowPich->setText(QStringLiteral("123")); },
         &TPagesDlgOption::tabDisplay, "入力値 123 は，最大入力文字数を超えています"},
        {"quote mark", [](TPagesDlgOption& d) { d.edQuoteStr->setText(QString::fromUtf8("😀")); },
         &TPagesDlgOption::tabDisplay, "引用マーク に Shift_JIS で表せない文字が含まれています。"},
        {"footer", [](TPagesDlgOption& d) { d.edFooter->setText(QString::fromUtf8("- %p - ☃")); },
         &TPagesDlgOption::tabPrint, "フッタ に Shift_JIS で表せない文字が含まれています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes = {};
        TOptionValues v = Defaults();
        v.FoldLine = 2;
        TPagesDlgOption& d = Make(v);
        Show();
        // No case expects the Link page, so ending on the right page proves that OK switched to
        // it.
        d.ShowPage(TOptionsPage::Link);
        c.spoil(d);
        d.OKBtnClick();
        // Comparing the whole list also checks that OK stops at one message.
        EXPECT_EQ(Boxes.Messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(d.Pages->currentWidget(), d.*c.page);
        EXPECT_TRUE(Applied.empty());
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
}

TEST_F(DialogTest, EnterWithABadFoldWidthAppliesNothing) {
    TOptionValues v = Defaults();
    v.FoldLine = 2;
    TPagesDlgOption& d = Make(v);
    Show();
    d.edWrapPos->setFocus(Qt::TabFocusReason);
    d.edWrapPos->setText(QStringLiteral("abc"));
    // Return inside a field is another way to OK in a dialog. It must give a single message and
    // leave the focus in the field, as the other ways do.
    QTest::keyClick(d.edWrapPos, Qt::Key_Return);
    EXPECT_EQ(Boxes.Messages.size(), 1);
    EXPECT_TRUE(Applied.empty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.edWrapPos->hasFocus());
}

TEST_F(DialogTest, ColourFontAndFolderButtons) {
    TPagesDlgOption& d = Make();
    // Used up in click order: red for the text, a cancel for the first background click, yellow
    // for the second.
    Pickers.Colors = {TColor(0x0000FF), std::nullopt, TColor(0x00FFFF)};
    // Basic text colour, then a cancelled basic background, then the basic background.
    const auto buttons = d.tabColor->findChildren<QPushButton*>();
    // Looks a button up by its full caption, mnemonic included, so a changed caption has to be
    // changed here too.
    const auto button = [&](const char* caption) {
        for (QPushButton* b : buttons)
            if (b->text() == QString::fromUtf8(caption)) return b;
        // The cast gives both returns the same type; a bare nullptr would not let the compiler
        // deduce the lambda's result.
        return static_cast<QPushButton*>(nullptr);
    };
    button("文字色(&F)")->click();
    button("背景色(&B)")->click();
    button("背景色(&B)")->click();
    Pickers.Fonts = {std::nullopt, QFont(QStringLiteral("Noto Sans Mono CJK JP"), 14)};
    d.btnDFChange->click(); // cancelled: the stored name stays
    EXPECT_EQ(d.edDFName->text(), QStringLiteral("IPAGothic"));
    d.btnPFChange->click();
    // The display font is asked for among fixed-pitch fonts, the print font among all. The
    // cancelled first request is in the list as well.
    EXPECT_EQ(Pickers.FixedOnly, (std::vector<bool>{true, false}));
    // The folder button is disabled while the last folder is in use, and click() on a disabled
    // button does nothing.
    d.radFixedFolder->setChecked(true);
    d.edFolder->setText(QStringLiteral("/kept"));
    Pickers.Folders = {QString()};
    d.btnFolder->click(); // cancelled: the folder stays
    EXPECT_EQ(d.edFolder->text(), QStringLiteral("/kept"));
    Pickers.Folders = {QStringLiteral("/chosen")};
    d.btnFolder->click();
    d.OKBtnClick();
    ASSERT_EQ(Applied.size(), 1u);
    const TOptionValues& v = Applied[0];
    EXPECT_EQ(v.FontColor, 0x0000FF);
    EXPECT_EQ(v.Color, 0x00FFFF);
    // Colours not picked go back as they came, system colours included.
    EXPECT_EQ(v.ColSelBrush, Defaults().ColSelBrush);
    EXPECT_EQ(v.ColURL, Defaults().ColURL);
    EXPECT_EQ(v.DisplayName, "IPAGothic");
    EXPECT_EQ(v.PrintName, "Noto Sans Mono CJK JP");
    EXPECT_EQ(v.PrintSize, 14);
    EXPECT_FALSE(v.LastFolderRem);
    EXPECT_EQ(v.DefaultFolder, "/chosen");
    // The basic background is the URL sample's background too.
    EXPECT_TRUE(d.lblColURL->styleSheet().contains(QStringLiteral("#ffff00")));
}

TEST_F(DialogTest, HelpOpensThePagesTopicAndTheKeywordHint) {
    // Declared before the dialog, since the help hook keeps a reference to it.
    std::vector<int> topics;
    TOptionsHooks h;
    h.Boxes = &Boxes;
    h.Pickers = &Pickers;
    h.Shortcuts = &Shortcuts;
    h.ShowHelpContext = [&](int n) { topics.push_back(n); };
    // Built here rather than with Make, which sets no help hook.
    TPagesDlgOption d(Defaults(), std::move(h));
    for (int i = 0; i < 9; ++i) {
        d.ShowPage(TOptionsPage(i));
        d.HelpBtnClick();
    }
    // One topic for each page in tab order: page 0 asks for 25, page 8 for 35. A page moved or
    // inserted shifts this list.
    EXPECT_EQ(topics, (std::vector<int>{25, 21, 41, 52, 45, 26, 27, 28, 35}));
    d.spbHeaderHint->click();
    ASSERT_EQ(Boxes.Messages.size(), 1);
    EXPECT_TRUE(Boxes.Messages[0].startsWith(
        QString::fromUtf8("ヘッダ と フッタ には以下の キーワード が利用できます。\n\n")));
    EXPECT_TRUE(Boxes.Messages[0].contains(QString::fromUtf8("　%F\tパス無しファイル名")));
}

TEST(HotKeyEditTest, CapturesOneKeyWithItsModifiers) {
    THotKeyEdit e;
    e.show();
    QApplication::setActiveWindow(&e);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    int changes = 0;
    QObject::connect(&e, &THotKeyEdit::keyChanged, [&] { ++changes; });
    // A modifier pressed alone is no complete key, so the text stays empty and no change is
    // counted.
    QTest::keyClick(&e, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(e.text().isEmpty());
    QTest::keyClick(&e, Qt::Key_F8);
    EXPECT_EQ(e.text(), QStringLiteral("F8"));
    QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(e.text(), QStringLiteral("Ctrl+Shift+A"));
    // Three presses but two changes: F8, then Ctrl+Shift+A, which replaced it instead of being
    // added.
    EXPECT_EQ(changes, 2);
    // Tab, Escape and Return have work to do in a dialog: moving the focus, closing it and
    // pressing the default button. The box must leave them alone, or the keyboard user could not
    // get out of it.
    EXPECT_FALSE(THotKeyEdit::Captures(Qt::Key_Tab, {}));
    EXPECT_FALSE(THotKeyEdit::Captures(Qt::Key_Escape, {}));
    EXPECT_FALSE(THotKeyEdit::Captures(Qt::Key_Return, {}));
    EXPECT_TRUE(THotKeyEdit::Captures(Qt::Key_A, Qt::AltModifier));
}

// Qt does not count the Japanese monospace fonts as fixed pitch; the display chooser lists them.
TEST(FontChoicesTest, TheDisplayListHasTheJapaneseMonospaceFonts) {
    const QStringList display = FontChoices(true);
    const QStringList all = FontChoices(false);
    bool anyJapanese = false;
    for (const QString& f : JapaneseMonospaceFamilies()) {
        // Families that are not installed are skipped, so the test runs with whatever Japanese
        // fonts the machine has.
        if (!QFontDatabase::hasFamily(f)) continue;
        anyJapanese = true;
        EXPECT_TRUE(display.contains(f)) << f.toStdString();
    }
    // Without this the loop could skip every family and the test would pass having checked
    // nothing.
    EXPECT_TRUE(anyJapanese) << "no Japanese monospace font installed";
    // The display list must be a part of the full list, including the families added to it by
    // name.
    for (const QString& f : display)
        EXPECT_TRUE(all.contains(f)) << f.toStdString();
    // A proportional Japanese font is for printing only.
    if (QFontDatabase::hasFamily(QStringLiteral("IPAPGothic"))) {
        EXPECT_FALSE(display.contains(QStringLiteral("IPAPGothic")));
        EXPECT_TRUE(all.contains(QStringLiteral("IPAPGothic")));
    }
}
