// The options dialog on the main window: OK's effect on the running window and the keys it writes,
// Cancel, the fold modes, and the keyboard page over the real menu.
#include "WindowFixture.h"

#include <DocFixture.h>

#include <app/paraui/EditCommands.h>
#include <app/searchui/HighlightBinding.h>
#include <options/HotKeyEdit.h>
#include <options/SsEdit.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>

namespace kolm::window::test {

using options::TOptionsPage;
using options::TPagesDlgOption;

namespace {

struct TFakePickers : options::IOptionDialogs {
    std::deque<TColor> Colors;
    std::optional<TColor> PickColor(QWidget*, TColor) override {
        if (Colors.empty()) return std::nullopt;
        const TColor c = Colors.front();
        Colors.pop_front();
        return c;
    }
    std::optional<QFont> PickFont(QWidget*, const QFont&, bool) override { return std::nullopt; }
    std::optional<QString> PickFolder(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
};

} // namespace

class OptionsTest : public WindowFixture {
protected:
    TFakePickers* Pickers = nullptr;

    TFormMain& MakeWindow() {
        TWindowOptions o;
        o.SettingsPath = IniPath();
        o.ProgramDir = Dir.path();
        o.ProgramPath = QStringLiteral("/nonexistent/kolmeditor");
        auto d = std::make_unique<TFakeDialogs>();
        auto c = std::make_unique<TFakeCopies>();
        auto p = std::make_unique<TFakePickers>();
        Dialogs = d.get();
        Copies = c.get();
        Pickers = p.get();
        o.Dialogs = std::move(d);
        o.Copies = std::move(c);
        o.OptionDialogs = std::move(p);
        o.WorkArea = WorkArea;
        Form = std::make_unique<TFormMain>(std::move(o));
        Form->show();
        QApplication::processEvents();
        return *Form;
    }
    std::unique_ptr<TPagesDlgOption> Open(TOptionsPage page = TOptionsPage::Basic) {
        auto d = Form->CreateOptionsDialog(page);
        d->show();
        return d;
    }
    // The value of a key as the file holds it now.
    std::string Key(const char* section, const char* key) {
        return Form->Settings().ReadString(section, key, "<missing>");
    }
    // The rows of the command list of a group.
    static QStringList Commands(TPagesDlgOption& d, const QString& group) {
        const auto found = d.listGroup->findItems(group, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        d.listGroup->setCurrentItem(found.value(0));
        QStringList out;
        for (int i = 0; i < d.listCommand->count(); ++i)
            out << d.listCommand->item(i)->text();
        return out;
    }
    static void PickCommand(TPagesDlgOption& d, const QString& group, const QString& command) {
        Commands(d, group);
        const auto found = d.listCommand->findItems(command, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d.listCommand->setCurrentItem(found.first());
    }
    static void Assign(TPagesDlgOption& d, const QKeySequence& key) {
        d.hotNewKey->SetKey(key);
        d.btnAssignKey->click();
    }
};

TEST_F(OptionsTest, TheCommandOpensTheDialog) {
    MakeWindow();
    QAction* a = Form->Actions().Action("ToolOption1");
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(Form->Actions().Item("Option1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
}

TEST_F(OptionsTest, EachSettingTakesEffectAndIsWritten) {
    struct Case {
        const char* name;
        std::function<void(TPagesDlgOption&)> change;
        std::function<void()> check; // on the running window
        const char* section;
        const char* key;
        const char* value;
    };
    const auto text = [](QLineEdit* e, const char* utf8) { e->setText(QString::fromUtf8(utf8)); };
    const std::vector<Case> cases = {
        {"row numbers", [](TPagesDlgOption& d) { d.chkRowNum->setChecked(true); },
         [this] { EXPECT_TRUE(Form->Editor().ViewOpt() & voRowNum); }, "Display", "RowNum", "1"},
        {"edit marks", [](TPagesDlgOption& d) { d.chkCr->setChecked(false); },
         [this] { EXPECT_FALSE(Form->Editor().ViewOpt() & voCr); }, "Display", "Cr", "0"},
        {"character spacing", [&](TPagesDlgOption& d) { text(d.ssEditCharPich, "3"); },
         [this] { EXPECT_EQ(Form->Editor().CharPich(), 3); }, "Display", "CharPich", "3"},
        {"row spacing", [&](TPagesDlgOption& d) { text(d.ssEditRowPich, "7"); },
         [this] { EXPECT_EQ(Form->Editor().RowPich(), 7); }, "Display", "RowPich", "7"},
        {"tab size", [](TPagesDlgOption& d) { d.cmbTabSize->setCurrentIndex(3); },
         [this] { EXPECT_EQ(Form->Editor().TabSize(), 4); }, "Display", "TabSize", "4"},
        {"free caret", [](TPagesDlgOption& d) { d.chkFreeCaret->setChecked(true); },
         [this] { EXPECT_TRUE(Form->Editor().Options() & aoFreeCaret); }, "Basic", "FreeCaret", "1"},
        {"line-break rules", [&](TPagesDlgOption& d) { text(d.edBanHead, "、。"); },
         [this] { EXPECT_EQ(Form->Editor().BanHead(), kolm::test::Sjis("、。")); }, "Basic", "BanHead",
         "、。"},
        {"quote mark", [&](TPagesDlgOption& d) { text(d.edQuoteStr, "|"); },
         [this] {
             EXPECT_EQ(Form->Highlight().Options().QuoteStr, "|");
             QGuiApplication::clipboard()->setText(QStringLiteral("x"));
             Form->Actions().Action("EditQuotePate1")->trigger();
             EXPECT_EQ(Form->Core().Rows(0), "| x\r");
         },
         "Display", "QuoteStr", "|"},
        {"URL colour",
         [this](TPagesDlgOption& d) {
             Pickers->Colors = {0x123456};
             for (QPushButton* b : d.tabColor->findChildren<QPushButton*>())
                 if (b->text() == QString::fromUtf8("URLの文字色(&U)")) b->click();
         },
         [this] { EXPECT_EQ(Form->Highlight().Options().ColURL, 0x123456); }, "Color", "ColURL", "1193046"},
        {"links off", [](TPagesDlgOption& d) { d.chkDspUrl->setChecked(false); },
         [this] { EXPECT_FALSE(Form->Highlight().Options().DspURL); }, "Link", "DspURL", "0"},
        {"fixed folder",
         [](TPagesDlgOption& d) {
             d.radFixedFolder->setChecked(true);
             d.edFolder->setText(QStringLiteral("/fixed/place"));
         },
         [this] {
             Form->FileOpen1Execute();
             ASSERT_FALSE(Dialogs->Requests.empty());
             EXPECT_EQ(Dialogs->Requests.back().Folder, QStringLiteral("/fixed/place"));
         },
         "Display", "RowNum", "0"},
        {"input method at the next start", [](TPagesDlgOption& d) { d.chkIME->setChecked(true); },
         [this] { EXPECT_EQ(Form->ImeMode(), imClose); }, "Basic", "IME", "1"},
        {"print margin", [&](TPagesDlgOption& d) { text(d.ssEditTop, "25"); }, [] {}, "Print", "TopMargin",
         "25"},
        {"print header", [&](TPagesDlgOption& d) { text(d.edHeader, "%f ページ"); }, [] {}, "Print", "Header",
         "%f ページ"},
        {"print font kept", [](TPagesDlgOption&) {}, [] {}, "Font", "PrintName", "ＭＳ ゴシック"},
        {"clipboard history size", [](TPagesDlgOption& d) { d.cmbClipHisNum->setCurrentIndex(4); }, [] {},
         "Clipboard", "ClipHisNum", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni("");
        MakeWindow();
        Type("abc");
        Form->Core().SetCaretPos({0, 0});
        {
            auto d = Open();
            c.change(*d);
            d->OKBtnClick();
            EXPECT_EQ(d->result(), QDialog::Accepted);
        }
        c.check();
        EXPECT_EQ(Key(c.section, c.key), c.value);
        // The keys of exit are left to exit.
        EXPECT_EQ(Key("Basic", "FoldLine"), "<missing>");
        Form->Editor().SetEdited(false);
        Form.reset();
    }
}

TEST_F(OptionsTest, RowNumbersOffSetTheLeftMarginAndTheMarginColour) {
    WriteIni("[Display]\nRowNum=1\n");
    MakeWindow();
    auto d = Open();
    d->chkRowNum->setChecked(false);
    d->OKBtnClick();
    EXPECT_EQ(Form->Editor().LeftMgn(), 10);
    EXPECT_EQ(Form->Editor().ColLeftMgn(), Form->Editor().Color());
}

TEST_F(OptionsTest, FoldModesFromTheDialog) {
    MakeWindow();
    const std::string word = "abcdefghij ";
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += word;
    Type(text + "\r" + text);
    {
        auto d = Open();
        d->cmbFoldLine->setCurrentIndex(2);
        emit d->cmbFoldLine->activated(2);
        d->edWrapPos->setText(QStringLiteral("40"));
        d->OKBtnClick();
    }
    EXPECT_EQ(Form->FoldMode(), 2);
    EXPECT_EQ(Form->WrapPos(), 40);
    EXPECT_EQ(Form->Editor().DefWrapPos(), 40);
    EXPECT_TRUE(Form->Actions().Action("EditoFoldNum1")->isChecked());
    for (int r = 0; r < Form->Core().RowCount(); ++r)
        EXPECT_LE(int(Form->Core().Rows(r).size()), 41) << r;
    EXPECT_GT(Form->Core().RowCount(), 6);
    EXPECT_EQ(Form->Commands().WrapPos(), 40);
    // To no folding: the rows are joined, the caret at the start of its paragraph.
    Form->Core().SetCaretPos({3, Form->Core().RowCount() - 1});
    {
        auto d = Open();
        d->cmbFoldLine->setCurrentIndex(0);
        emit d->cmbFoldLine->activated(0);
        d->OKBtnClick();
    }
    EXPECT_EQ(Form->FoldMode(), 0);
    EXPECT_EQ(Rows(), text + "\r|" + text);
    EXPECT_EQ(Form->Core().CaretPos(), (TPoint{0, 1}));
    EXPECT_FALSE(Form->Editor().Options() & aoAutoFormat);
    EXPECT_TRUE(Form->Actions().Action("EditDontFold1")->isChecked());
    EXPECT_EQ(Form->Commands().FoldMode(), 0);
}

TEST_F(OptionsTest, LoweringTheHistoryCountCutsTheFileMenuAtOnce) {
    std::string ini = "[File]\n";
    for (int i = 0; i < 6; ++i)
        ini += "History" + std::to_string(i) + "=/h/f" + std::to_string(i) + ".txt\n";
    WriteIni(ini);
    MakeWindow();
    ASSERT_EQ(Form->History().ItemActions().size(), 6);
    auto d = Open();
    d->cmbHistory->setCurrentIndex(3);
    d->OKBtnClick();
    EXPECT_EQ(Form->History().ItemActions().size(), 3);
    EXPECT_EQ(Form->HistoryNum(), 3);
    // The separator before the history stays.
    EXPECT_TRUE(
        Form->Actions().Menu("mmnFile")->actions().contains(Form->Actions().Item("smnFileSeparater")));
    EXPECT_EQ(Key("Display", "HistoryNum"), "3");
    EXPECT_EQ(Key("File", "History5"), "/h/f5.txt");
}

TEST_F(OptionsTest, TheCurrentWindowPlaceIsStoredAtOnceAndNotAgainAtExit) {
    MakeWindow();
    Form->move(100, 120);
    Form->resize(640, 480);
    {
        auto d = Open();
        d->radCurrWin->setChecked(true);
        d->OKBtnClick();
    }
    EXPECT_EQ(Key("Form", "RemLastWin"), "0");
    EXPECT_EQ(Key("Form", "Width"), "640");
    EXPECT_EQ(Key("Form", "Top"), std::to_string(Form->pos().y()));
    Form->resize(700, 500);
    Form.reset();
    EXPECT_NE(Ini().find("Width=640"), std::string::npos);
}

TEST_F(OptionsTest, CancelWritesNothingButKeepsKeyAssignments) {
    WriteIni("[Display]\nCharPich=1\n");
    MakeWindow();
    const std::string before = Ini();
    {
        auto d = Open();
        d->ssEditCharPich->setText(QStringLiteral("5"));
        d->chkRowNum->setChecked(true);
        d->reject();
    }
    EXPECT_EQ(Ini(), before);
    EXPECT_EQ(Form->Editor().CharPich(), 1);
    {
        auto d = Open(TOptionsPage::Keyboard);
        PickCommand(*d, QString::fromUtf8("ツール"), QString::fromUtf8("数値の和"));
        Assign(*d, QKeySequence(Qt::Key_F8));
        d->reject();
    }
    EXPECT_EQ(Form->Actions().Item("W1")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(Key("ShortCutKey", "W1"), "F8");
    EXPECT_EQ(Key("Display", "CharPich"), "1");
}

TEST_F(OptionsTest, AFailedWriteIsReportedWithTheFilesNameAndTheWindowKeepsWhatWasApplied) {
    WriteIni("[Display]\n");
    ::chmod(IniPath().toLocal8Bit().constData(), 0444);
    MakeWindow();
    Form->Panels().SetText(0, QString());
    {
        auto d = Open();
        d->ssEditCharPich->setText(QStringLiteral("4"));
        d->OKBtnClick();
    }
    EXPECT_EQ(Form->Editor().CharPich(), 4);
    ASSERT_EQ(Dialogs->Errors, 1);
    EXPECT_TRUE(Dialogs->Messages.back().contains(IniPath()));
    // An assignment that cannot be stored still acts, and says so.
    {
        auto d = Open(TOptionsPage::Keyboard);
        PickCommand(*d, QString::fromUtf8("ツール"), QString::fromUtf8("数値の和"));
        Assign(*d, QKeySequence(Qt::Key_F8));
    }
    EXPECT_EQ(Form->Actions().Item("W1")->shortcut(), QKeySequence(Qt::Key_F8));
    ASSERT_EQ(Dialogs->Errors, 2);
    EXPECT_TRUE(Dialogs->Messages.back().contains(IniPath()));
    ::chmod(IniPath().toLocal8Bit().constData(), 0644);
}

// ---- The keyboard page ----

TEST_F(OptionsTest, GroupsAndCommandsFollowTheMenu) {
    MakeWindow();
    auto d = Open(TOptionsPage::Keyboard);
    QStringList groups;
    for (int i = 0; i < d->listGroup->count(); ++i)
        groups << d->listGroup->item(i)->text();
    EXPECT_EQ(groups, QString::fromUtf8("ファイル,編集,挿入,検索,ツール,ヘルプ").split(QLatin1Char(',')));
    EXPECT_EQ(d->listCommand->currentItem()->text(), QString::fromUtf8("新規作成"));
    EXPECT_EQ(d->edCurrKey->text(), QStringLiteral("Ctrl+N"));
    EXPECT_EQ(d->memoHint->toPlainText(), QString::fromUtf8("新しいウィンドウで文書を作成する"));
    EXPECT_EQ(
        Commands(*d, QString::fromUtf8("ツール")),
        QString::fromUtf8("英文スペルチェック,英和辞典,和英辞典,文字数カウント,英文単語数カウント,"
                          "文字列を指定して出現回数をカウント,原稿用紙換算,半角カナ記号のみ→全角,全角英数字→半角,"
                          "半角英数字→全角,全角ひらがな→全角カタカナ,全角カタカナ→全角ひらがな,"
                          "小文字→大文字,大文字→小文字,タブ→半角スペース,先頭に文字列を挿入,"
                          "先頭にタブを挿入する,先頭に連番を振る,先頭のスペースを削除,末尾に文字列を挿入,"
                          "末尾のスペースを削除,改行コードを削除,文字列を昇順に,文字列を降順に,数字を昇順に,"
                          "数字を降順に,現在と逆の順序に,数値の和,空白行の削除,重複行の削除,オプション")
            .split(QLatin1Char(',')));
    const QStringList insert = Commands(*d, QString::fromUtf8("挿入"));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(insert.contains(QString::fromUtf8("登録文字列 %1").arg(i))) << i;
}

TEST_F(OptionsTest, KeysInUseAreRefused) {
    MakeWindow();
    auto d = Open(TOptionsPage::Keyboard);
    struct Case {
        const char* name;
        const char* command;
        QKeySequence key;
    };
    const Case cases[] = {
        {"another command's key", "数値の和", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"the command's own key", "オプション", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {"a menu bar letter", "数値の和", QKeySequence(Qt::ALT | Qt::Key_F)},
        {"a key a later item holds in the shadow", "数値の和", QKeySequence(Qt::Key_F3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs->Messages.clear();
        PickCommand(*d, QString::fromUtf8("ツール"), QString::fromUtf8(c.command));
        const std::string before = Ini();
        Assign(*d, c.key);
        ASSERT_EQ(Dialogs->Messages.size(), 1u);
        EXPECT_EQ(Dialogs->Messages[0], QString::fromUtf8("このキー割り当ては、既に使われています。 ") +
                                            c.key.toString(QKeySequence::PortableText));
        EXPECT_TRUE(d->hotNewKey->text().isEmpty());
        EXPECT_EQ(Ini(), before);
    }
}

TEST_F(OptionsTest, AnAssignmentActsAtOnceAndWritesEveryKey) {
    MakeWindow();
    auto d = Open(TOptionsPage::Keyboard);
    PickCommand(*d, QString::fromUtf8("ツール"), QString::fromUtf8("数値の和"));
    EXPECT_FALSE(d->btnAssignKey->isEnabled());
    d->hotNewKey->SetKey(QKeySequence(Qt::Key_F8));
    EXPECT_TRUE(d->btnAssignKey->isEnabled());
    d->btnAssignKey->click();
    EXPECT_EQ(d->edCurrKey->text(), QStringLiteral("F8"));
    EXPECT_FALSE(d->btnAssignKey->isEnabled());
    EXPECT_EQ(Form->Actions().Item("W1")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(Key("ShortCutKey", "W1"), "F8");
    EXPECT_EQ(Key("ShortCutKey", "New1"), "Ctrl+N");
    EXPECT_EQ(Key("ShortCutKey", "RegTxt_3"), "Ctrl+3");
    EXPECT_EQ(Key("ShortCutKey", "CloseOpen1"), "");
    EXPECT_EQ(Key("ShortCutKey", "Option1"), "Ctrl+K");
}

TEST_F(OptionsTest, ARemovalHandsTheKeyOnAndSurvivesARestart) {
    MakeWindow();
    EXPECT_EQ(Form->Actions().Item("FindNext1")->shortcut(), QKeySequence());
    {
        auto d = Open(TOptionsPage::Keyboard);
        PickCommand(*d, QString::fromUtf8("挿入"), QString::fromUtf8("区切り線の挿入"));
        EXPECT_EQ(d->edCurrKey->text(), QStringLiteral("F3"));
        QTest::mouseClick(d->edCurrKey, Qt::LeftButton);
        EXPECT_TRUE(d->btnDeleteKey->isEnabled());
        d->btnDeleteKey->click();
        EXPECT_TRUE(d->edCurrKey->text().isEmpty());
        EXPECT_FALSE(d->btnDeleteKey->isEnabled());
    }
    EXPECT_EQ(Form->Actions().Item("Separator1")->shortcut(), QKeySequence());
    EXPECT_EQ(Form->Actions().Item("FindNext1")->shortcut(), QKeySequence(Qt::Key_F3));
    Form.reset();
    MakeWindow();
    EXPECT_EQ(Form->Actions().Item("Separator1")->shortcut(), QKeySequence());
    EXPECT_EQ(Form->Actions().Item("FindNext1")->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_F(OptionsTest, AStoredMenuBarKeyIsSkippedAtStartUp) {
    WriteIni("[ShortCutKey]\nW1=Alt+T\nOpen1=Alt+I\n");
    MakeWindow();
    EXPECT_EQ(Form->Actions().Item("W1")->shortcut(), QKeySequence());
    EXPECT_EQ(Form->Actions().Item("Open1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}

} // namespace kolm::window::test
