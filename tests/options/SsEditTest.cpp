// The numeric edit box: its check and format as a table, and the widget's focus and key rules.
#include <options/SsEdit.h>
#include <options/UpDown.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace kolm::options;

namespace {

// Tests the numeric box in two layers: the check and format functions as plain calls with a fixed
// time, then the widget in a real window. In the widget, leaving the box checks and formats its
// text, and entering it brings back the plain text. A refused value goes to OnInvalid, which the
// fixture collects in Messages, and the focus returns to the box. The widget tests set their
// options before the first show, because that show already formats.
TSsEditOption Opt(TSsEditStyle style, int maxLength = 0, int decLength = 0, bool emptyCheck = false,
                  TInputMethod im = imFull) {
    TSsEditOption o;
    o.EditStyle = style;
    // 0 sets no limit: twenty digits pass with it, while a limit of 3 refuses 1234.
    o.Length.MaxLength = maxLength;
    // Here 0 does restrict: no fraction is accepted at all, so 12.5 fails.
    o.Length.DecLength = decLength;
    o.DoEmptyCheck = emptyCheck;
    o.InputMethod = im;
    return o;
}

// Easy input takes its missing parts from this time: 15 becomes 2024/03/15, and 0930 is read as
// minutes and seconds after hour 14, giving 14:09:30.
const QDateTime FixedNow(QDate(2024, 3, 7), QTime(14, 20, 5));

} // namespace

TEST(SsEditFormatTest, ChecksAndFormatsEachStyle) {
    struct Case {
        const char* name;
        TSsEditOption option;
        const char* text;
        const char* shown;   // nullptr: the check fails
        const char* message; // when it fails
    };
    // The twenty digits are beyond a signed 64-bit integer and the exact range of a double, so
    // grouping must not go through either. -0.5 would lose its sign if only the integer part, 0,
    // were formatted. The two full-width digits are 4 bytes against a limit of 3.
    const Case cases[] = {
        {"thousands", Opt(esComma), "1234567", "1,234,567", nullptr},
        {"small number", Opt(esComma), "999", "999", nullptr},
        {"fraction beyond DecLength 0", Opt(esComma), "12.5", nullptr, "小数部有効桁数は，0 桁です"},
        {"fraction within DecLength", Opt(esComma, 0, 2), "1234.25", "1,234.25", nullptr},
        {"negative below one keeps its sign", Opt(esComma, 0, 1), "-0.5", "-0.5", nullptr},
        {"negative with a fraction", Opt(esComma, 0, 1), "-1234.5", "-1,234.5", nullptr},
        {"a leading point", Opt(esComma, 0, 1), ".5", "0.5", nullptr},
        {"twenty digits", Opt(esComma), "12345678901234567890", "12,345,678,901,234,567,890", nullptr},
        {"leading zeros", Opt(esComma), "0012", "12", nullptr},
        {"an exponent is no plain number", Opt(esComma), "1e5", nullptr,
         "入力値 1e5 は，数値として認識できません"},
        {"letters", Opt(esComma), "abc", nullptr, "入力値 abc は，数値として認識できません"},
        {"a lone point", Opt(esComma), ".", nullptr, "入力値 . は，数値として認識できません"},
        {"amount", Opt(esMoney), "1234", "¥1,234", nullptr},
        {"too long", Opt(esComma, 3), "1234", nullptr, "入力値 1234 は，最大入力文字数を超えています"},
        {"full-width digits count two bytes", Opt(esNone, 3), "１２", nullptr,
         "入力値 １２ は，最大入力文字数を超えています"},
        {"empty checked", Opt(esComma, 0, 0, true), "", nullptr, "値が入っていません"},
        {"empty accepted", Opt(esComma), "", "", nullptr},
        {"plain text", Opt(esNone), "abc", "abc", nullptr},
        {"easy day of this month", Opt(esDate, 0, 0, false, imEasy), "15", "2024/03/15", nullptr},
        {"easy month and day", Opt(esDate, 0, 0, false, imEasy), "0315", "2024/03/15", nullptr},
        {"no such day", Opt(esDate, 0, 0, false, imEasy), "20240230", nullptr,
         "入力値 20240230 は，日付として認識できません"},
        {"full date wants eight digits", Opt(esDate), "15", nullptr,
         "入力値 15 は，日付として認識できません"},
        {"full date", Opt(esDate), "20241231", "2024/12/31", nullptr},
        {"easy time takes the hour from the clock", Opt(esTime, 0, 0, false, imEasy), "0930", "14:09:30",
         nullptr},
        {"full time wants six digits", Opt(esTime), "0930", nullptr,
         "入力値 0930 は，時刻として認識できません"},
        {"full time", Opt(esTime), "093000", "09:30:00", nullptr},
        {"no such time", Opt(esTime), "250000", nullptr, "入力値 250000 は，時刻として認識できません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSsCheck r = CheckAndFormat(QString::fromUtf8(c.text), c.option, FixedNow);
        EXPECT_EQ(r.Ok, c.shown != nullptr);
        if (c.shown)
            EXPECT_EQ(r.Text, QString::fromUtf8(c.shown));
        else
            EXPECT_EQ(r.Message, QString::fromUtf8(c.message));
    }
}

TEST(SsEditFormatTest, EditingStripsWhatFormattingAdded) {
    EXPECT_EQ(StripFormat(QStringLiteral("1,234,567"), esComma), QStringLiteral("1234567"));
    EXPECT_EQ(StripFormat(QString::fromUtf8("¥1,234"), esMoney), QStringLiteral("1234"));
    EXPECT_EQ(StripFormat(QStringLiteral("2024/03/15"), esDate), QStringLiteral("20240315"));
    EXPECT_EQ(StripFormat(QStringLiteral("09:30:00"), esTime), QStringLiteral("093000"));
    // Without a style the box added nothing, so a comma in the text belongs to the user and stays.
    EXPECT_EQ(StripFormat(QStringLiteral("1,2"), esNone), QStringLiteral("1,2"));
}

// A window with the box under test and a button to leave it for.
class SsEditWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(Window.get());
        // The window is the parent of both widgets and deletes them, so the fixture keeps plain
        // pointers.
        Box = new TSsEdit(Window.get());
        Other = new QPushButton(QStringLiteral("other"), Window.get());
        l->addWidget(Box);
        l->addWidget(Other);
        Box->OnInvalid = [this](TSsEdit*, const QString& msg) { Messages << msg; };
        Box->Clock = [] { return FixedNow; };
    }
    void Show() {
        Window->show();
        QApplication::setActiveWindow(Window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
    void Enter() {
        Box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Box->hasFocus());
    }
    // Asks for the focus to move, no more: a box that refuses takes it back, so tests check
    // afterwards who has it.
    void Leave() { Other->setFocus(Qt::TabFocusReason); }

    std::unique_ptr<QWidget> Window;
    TSsEdit* Box = nullptr;
    QPushButton* Other = nullptr;
    QStringList Messages;
};

TEST_F(SsEditWidgetTest, LeavingFormatsAndEnteringGivesThePlainTextSelected) {
    Box->EditOption() = Opt(esComma);
    Show();
    Enter();
    QTest::keyClicks(Box, QStringLiteral("1234567"));
    Leave();
    EXPECT_EQ(Box->text(), QStringLiteral("1,234,567"));
    Enter();
    EXPECT_EQ(Box->text(), QStringLiteral("1234567"));
    // All of the text is selected on entry, so the next key typed replaces the old value.
    EXPECT_EQ(Box->selectedText(), QStringLiteral("1234567"));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(SsEditWidgetTest, ABadValueIsReportedAndKeepsTheFocus) {
    Box->EditOption() = Opt(esComma);
    Show();
    Enter();
    QTest::keyClicks(Box, QStringLiteral("12.5"));
    Leave();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QString::fromUtf8("小数部有効桁数は，0 桁です"));
    EXPECT_TRUE(Box->hasFocus());
    // After a refusal the text stays as typed, without formatting, and is selected for retyping.
    EXPECT_EQ(Box->selectedText(), QStringLiteral("12.5"));
    // Fixed, it leaves.
    Box->setText(QStringLiteral("12"));
    Leave();
    EXPECT_TRUE(Other->hasFocus());
    // Still the one message from before: an accepted leave reports nothing.
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(SsEditWidgetTest, EmptyTextKeepsTheFocusOnlyWithTheEmptyCheck) {
    for (bool check : {true, false}) {
        SCOPED_TRACE(check);
        Messages.clear();
        Box->EditOption() = Opt(esComma, 0, 0, check);
        Show();
        Enter();
        Box->clear();
        Leave();
        EXPECT_EQ(Box->hasFocus(), check);
        EXPECT_EQ(Messages.size(), check ? 1 : 0);
        // In the checked round the box still has the focus here. A valid text lets the following
        // Leave succeed, so the next round starts outside the box.
        if (check) Box->setText(QStringLiteral("1"));
        Leave();
    }
}

TEST_F(SsEditWidgetTest, ACharacterBeyondTheLengthIsDroppedUnlessTextIsSelected) {
    Box->EditOption() = Opt(esComma, 3);
    Show();
    Enter();
    // The fourth key would make 4 bytes against a limit of 3, so it is dropped as it is typed and
    // no message is needed.
    QTest::keyClicks(Box, QStringLiteral("1234"));
    EXPECT_EQ(Box->text(), QStringLiteral("123"));
    // Editing keys still work on a full box.
    QTest::keyClick(Box, Qt::Key_Backspace);
    EXPECT_EQ(Box->text(), QStringLiteral("12"));
    QTest::keyClicks(Box, QStringLiteral("3"));
    Box->setSelection(0, 1);
    // The 9 replaces the selected 1, so 123 becomes 923 and the length stays at 3.
    QTest::keyClicks(Box, QStringLiteral("9"));
    EXPECT_EQ(Box->text(), QStringLiteral("923"));
    // A full-width digit is two bytes of the limit.
    Box->setText(QString::fromUtf8("１２"));
    // Puts the cursor at the end with nothing selected, since a selection would let the key
    // through.
    Box->end(false);
    QTest::keyClicks(Box, QStringLiteral("3"));
    EXPECT_EQ(Box->text(), QString::fromUtf8("１２"));
    Box->setText(QString::fromUtf8("１"));
    Box->end(false);
    // One full-width digit takes 2 bytes, which leaves room for exactly one plain digit: 2 + 1 =
    // 3.
    QTest::keyClicks(Box, QStringLiteral("3"));
    EXPECT_EQ(Box->text(), QString::fromUtf8("１3"));
}

TEST_F(SsEditWidgetTest, TheFirstShowFormatsOnceAndABadValueStaysSilent) {
    Box->EditOption() = Opt(esComma, 0, 0, true);
    Box->setText(QStringLiteral("1234"));
    // With the focus the box would show its plain text, so the button takes it before the window
    // appears.
    Other->setFocus();
    Show();
    ASSERT_TRUE(Other->hasFocus());
    EXPECT_EQ(Box->text(), QStringLiteral("1,234"));
    auto* second = new TSsEdit(Window.get());
    second->EditOption() = Opt(esComma);
    second->OnInvalid = [this](TSsEdit*, const QString& msg) { Messages << msg; };
    second->setText(QStringLiteral("abc"));
    // The window is already visible, so a child added now has to be shown by itself.
    second->show();
    QApplication::processEvents();
    // The first show runs the same check, but a value the user has not touched yet is left as it
    // is, with no message.
    EXPECT_EQ(second->text(), QStringLiteral("abc"));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(SsEditWidgetTest, TheOwnersCheckComesFirstAndCanKeepTheFocus) {
    Box->EditOption() = Opt(esComma);
    int ownerCalls = 0;
    Box->OnExit = [&](TSsEdit*) {
        ++ownerCalls;
        // False means that the owner refuses the leave. The box's own check is then skipped, or
        // the x would bring a second message.
        return false;
    };
    Show();
    Enter();
    QTest::keyClicks(Box, QStringLiteral("x"));
    Leave();
    // Taking the focus back must not ask the owner again.
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_TRUE(Messages.isEmpty()); // the owner spoke; the box adds nothing
    EXPECT_TRUE(Box->hasFocus());
}

TEST_F(SsEditWidgetTest, AnotherWindowTakingTheFocusIsNoLeave) {
    Box->EditOption() = Opt(esComma);
    Show();
    Enter();
    // This text would be refused on a real leave, so a missing message shows that the check did
    // not run.
    QTest::keyClicks(Box, QStringLiteral("abc"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(SsEditWidgetTest, AClickIntoTheBoxSelectsAllOnceThePressHasPlacedTheCursor) {
    Box->EditOption() = Opt(esComma);
    Box->setText(QStringLiteral("1234567"));
    Other->setFocus();
    Show();
    EXPECT_EQ(Box->text(), QStringLiteral("1,234,567"));
    // Focus arrives with the press, and the press then places the cursor, which would drop a
    // selection made on entry. The selection has to come after that.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(5, Box->height() / 2));
    EXPECT_TRUE(Box->hasFocus());
    EXPECT_EQ(Box->selectedText(), QStringLiteral("1234567"));
    // A second click places the cursor as usual.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(5, Box->height() / 2));
    EXPECT_FALSE(Box->hasSelectedText());
}

TEST_F(SsEditWidgetTest, TheUpDownStepsWithinItsRange) {
    Box->EditOption() = Opt(esComma);
    TUpDown ud(Box, 0, 10);
    Box->setText(QStringLiteral("9"));
    ud.Step(1);
    EXPECT_EQ(Box->text(), QStringLiteral("10"));
    // Already at the upper end, so the step changes nothing.
    ud.Step(1);
    EXPECT_EQ(Box->text(), QStringLiteral("10"));
    Box->setText(QStringLiteral("abc"));
    // Text that is no number does not block the step: stepping down from it ends at the lower
    // limit, 0.
    ud.Step(-1);
    EXPECT_EQ(Box->text(), QStringLiteral("0"));
    // The button takes the same path as Step(1), from 0 to 1.
    ud.UpButton()->click();
    EXPECT_EQ(Box->text(), QStringLiteral("1"));
}
