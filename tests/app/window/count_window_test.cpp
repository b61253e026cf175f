// The counting commands and the sum on the window: their boxes with captions and beeps, and the
// occurrence-count window from opening to closing, whose keys never reach the main window's
// shortcuts.
#include "WindowFixture.h"

#include <DocFixture.h>

#include <app/searchui/SearchCommands.h>
#include <app/toolsui/CountCommands.h>
#include <editor/core/UndoGroup.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace kolm;
using namespace kolm::window;
using namespace kolm::window::test;
using kolm::test::Sjis;

namespace {

class CountWindowTest : public WindowFixture {
protected:
    TFormTxtCount* CountForm() { return Form->Counts().FormTxtCount(); }
    // A closed window is freed at the next turn of the event loop.
    void FreeClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(CountWindowTest, CountsAndTheSumShowTheirBoxesWithCaptions) {
    Make();
    Text(Sjis("あいう abc\r\n12\r\n0.5"));
    struct TBox {
        const char* Action;
        QString Text;
        QString Caption;
    };
    const TBox boxes[] = {
        {"ChCount",
         QStringLiteral("半角文字： 9 文字\n全角文字： 3 文字\n単純合計： 12 文字\n半角換算： 15 文字相当"),
         QStringLiteral("文字数のカウント")},
        {"WordCount",
         QStringLiteral("4 Words\n\n【注意】\n全角文字（日本語）が混ざっていると正しくカウントされません。"),
         QStringLiteral("英単語数のカウント")},
        {"ManuscriptCount",
         QStringLiteral(
             "原稿用紙： 1 枚\n合計行数： 3 行\n最終枚の行数： 3 行\n\n（400 字詰め：20 字 × 20 行）"),
         QStringLiteral("原稿用紙換算")},
    };
    for (const TBox& b : boxes) {
        SCOPED_TRACE(b.Action);
        const int beeps = Dialogs->Beeps;
        Trigger(b.Action);
        EXPECT_EQ(Dialogs->Beeps, beeps + 1);
        ASSERT_FALSE(Dialogs->Messages.empty());
        EXPECT_EQ(Dialogs->Messages.back(), b.Text);
        EXPECT_EQ(Dialogs->InformationCaptions.back(), b.Caption);
    }

    // The sum of the last two rows.
    TREDaruCore& ed = Form->Core();
    ed.SelArea().SetRowAnchor(1);
    ed.SelArea().SetRowActive(2);
    Trigger("ToolSum");
    EXPECT_EQ(Dialogs->Messages.back(), QStringLiteral("12.5"));
    EXPECT_EQ(Dialogs->InformationCaptions.back(), QStringLiteral("数値の和"));
    // With the first row the sum stops at text, with a warning.
    ed.SelArea().SetRowAnchor(0);
    const std::size_t infos = Dialogs->InformationCaptions.size();
    Trigger("ToolSum");
    EXPECT_EQ(Dialogs->Messages.back(), QStringLiteral("数値以外の文字が含まれています。"));
    EXPECT_EQ(Dialogs->InformationCaptions.size(), infos);
}

// The manuscript-page count is an item of the count submenu, which the empty document disables,
// and its shortcut can be assigned like the other counts'.
TEST_F(CountWindowTest, TheManuscriptCountFollowsTheCountSubmenu) {
    Make();
    const TActionTable& actions = Form->Actions();
    QAction* item = actions.Item("ManuscriptCount1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, actions.Action("ManuscriptCount"));
    EXPECT_EQ(item->text(), QStringLiteral("原稿用紙換算(&G)"));
    EXPECT_TRUE(actions.Menu("ToolCount")->actions().contains(item));
    const auto entry = std::find_if(actions.Items().begin(), actions.Items().end(), [](const auto& it) {
        return std::string(it.Def->Name) == "ManuscriptCount1";
    });
    ASSERT_NE(entry, actions.Items().end());
    EXPECT_EQ(entry->Def->Tag, 1);
    EXPECT_FALSE(actions.Item("ToolCount")->isEnabled());
    Text("a");
    EXPECT_TRUE(actions.Item("ToolCount")->isEnabled());
}

TEST_F(CountWindowTest, TheOccurrenceWindowCountsClosesAndGivesTheCommandBack) {
    Make();
    Text("abc ABC aBc xyz\r\n");
    Trigger("TargetCount");
    TFormTxtCount* form = CountForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->size(), QSize(476, 101));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("文字列を指定して出現回数をカウント"));
    EXPECT_FALSE(form->chkCase->isChecked());
    EXPECT_FALSE(Act("TargetCount")->isEnabled());

    form->edTarget->setText(QStringLiteral("ABC"));
    const int beeps = Dialogs->Beeps;
    form->btnCount->click();
    EXPECT_EQ(Dialogs->Beeps, beeps + 1);
    EXPECT_EQ(Dialogs->Messages.back(), QStringLiteral("\"ABC\" の出現回数は 3 回です。"));
    EXPECT_EQ(Dialogs->InformationCaptions.back(), QStringLiteral("文字列を指定して出現回数をカウント"));
    // The last occurrence stays selected; find next keeps the case setting of the count.
    EXPECT_EQ(Form->Core().SelText(), "aBc");
    EXPECT_TRUE(Form->Search().FindReplace().IgnoreCase());
    FreeClosedWindows();
    EXPECT_EQ(CountForm(), nullptr);
    EXPECT_TRUE(Act("TargetCount")->isEnabled());

    // Case ticked, in the selection "aBc": no "ABC" there.
    Trigger("TargetCount");
    CountForm()->edTarget->setText(QStringLiteral("ABC"));
    CountForm()->chkCase->setChecked(true);
    CountForm()->btnCount->click();
    EXPECT_EQ(Dialogs->Messages.back(), QStringLiteral("\"ABC\" の出現回数は 0 回です。"));
    EXPECT_FALSE(Form->Search().FindReplace().IgnoreCase());
    FreeClosedWindows();
    EXPECT_TRUE(Act("TargetCount")->isEnabled());
}

TEST_F(CountWindowTest, EscapeAndTheCloseButtonCloseAndTextOutsideTheCodePageIsRefused) {
    Make();
    Text("abc\r\n");
    Trigger("TargetCount");
    QTest::keyClick(CountForm()->edTarget, Qt::Key_Escape);
    FreeClosedWindows();
    EXPECT_EQ(CountForm(), nullptr);
    EXPECT_TRUE(Act("TargetCount")->isEnabled());

    Trigger("TargetCount");
    CountForm()->edTarget->setText(QStringLiteral("a\U0001F600"));
    const std::size_t shown = Dialogs->Messages.size();
    const int beeps = Dialogs->Beeps;
    CountForm()->btnCount->click();
    EXPECT_EQ(Dialogs->Beeps, beeps + 1);
    ASSERT_EQ(Dialogs->Messages.size(), shown + 1);
    EXPECT_TRUE(Dialogs->Messages.back().contains(QStringLiteral("Shift_JIS で表せない文字")));
    ASSERT_NE(CountForm(), nullptr);
    EXPECT_TRUE(CountForm()->isVisible());

    CountForm()->btnClose->click();
    FreeClosedWindows();
    EXPECT_EQ(CountForm(), nullptr);
    EXPECT_TRUE(Act("TargetCount")->isEnabled());
}

TEST_F(CountWindowTest, TheMainWindowsShortcutsDoNotActInTheOccurrenceWindow) {
    Make();
    Text("abc\r\n");
    Trigger("TargetCount");
    TFormTxtCount* form = CountForm();
    QApplication::setActiveWindow(form);
    form->edTarget->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->edTarget, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Copies->Started.isEmpty());

    // The same key in the main window starts a new document.
    form->close();
    FreeClosedWindows();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(&Form->Editor(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Copies->Started.size(), 1);
}

// The count window's button is no action of the main window: it finishes a re-fold under way in
// slices before it counts (and selects the last occurrence).
TEST_F(CountWindowTest, CountingFinishesASlicedRefoldFirst) {
    Make();
    Text("abc abc\r\n");
    Trigger("TargetCount");
    CountForm()->edTarget->setText(QStringLiteral("abc"));
    bool selectedAtEnd = true;
    int turns = 0;
    Form->Editor().RunInSlices(
        [&](int rows, bool) {
            if (rows == 0 || ++turns < 3) return false;
            selectedAtEnd = Form->Core().SelArea().HasSel();
            return true;
        },
        [] { return 0.0; });
    ASSERT_TRUE(Form->Editor().FoldPending());
    CountForm()->btnCount->click();
    EXPECT_FALSE(Form->Editor().FoldPending());
    EXPECT_FALSE(selectedAtEnd);
    EXPECT_EQ(Dialogs->Messages.back(), QStringLiteral("\"abc\" の出現回数は 2 回です。"));
    FreeClosedWindows();
}

} // namespace
