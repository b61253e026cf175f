// The calendar window: today's captions, the preview of the picked day, the formats kept in
// section Calendar (read when it opens, written only by Insert), and the command that inserts.
#include "InsertFixture.h"

#include <insert/Calendar.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kolm::insert::test {
namespace {

// Drives TfrmCalendar with a settings file and a fixed today, so no result depends on the real
// clock. The dialog starts from the stored indexes, its setters change the preview, and the tests
// then look in section Calendar to see whether the formats were stored. The last test goes through
// the main window's command instead, with a replaced clock and a click on the OK button of the
// modal dialog.
class CalendarTest : public InsertFixture {
protected:
    TSettingsFile Settings() { return TSettingsFile(IniPath().toStdString()); }
};

// A Monday with a one-digit month and day, so the padded 2005/03/07 and the plain 2005/3/7 can be
// told apart.
const TDate kToday{2005, 3, 7};

TEST_F(CalendarTest, DefaultsCaptionsAndPreview) {
    TSettingsFile settings = Settings();
    TfrmCalendar form(settings, kToday);
    EXPECT_EQ(form.DateFormat(), 3);
    EXPECT_EQ(form.WeekDayFormat(), 0);
    EXPECT_FALSE(form.FullWidth());
    EXPECT_EQ(form.Text(), Q("2005年3月7日（月）"));
    const char* const captions[] = {"2005/03/07",   "2005/3/7",       "3/7",
                                    "2005年3月7日", "平成17年3月7日", "3月7日"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(form.DateCaption(i), Q(captions[i]));
    EXPECT_EQ(form.WeekDayCaption(0), Q("（月）"));
    EXPECT_EQ(form.WeekDayCaption(1), Q("（月曜日）"));
    EXPECT_EQ(form.WeekDayCaption(2), Q("なし"));

    // Another day: the preview follows, the captions stay today's.
    form.SetPickedDate({1989, 1, 8});
    // 8 January 1989 is the first day of Heisei; the day before, picked further down, still
    // belongs to Showa 64.
    form.SetDateFormat(4);
    form.SetWeekDayFormat(1);
    EXPECT_EQ(form.Text(), Q("平成1年1月8日（日曜日）"));
    EXPECT_EQ(form.DateCaption(4), Q("平成17年3月7日"));
    form.SetPickedDate({1989, 1, 7});
    EXPECT_EQ(form.Text(), Q("昭和64年1月7日（土曜日）"));
    // Full width maps the date, never the suffix.
    form.SetPickedDate(kToday);
    form.SetDateFormat(0);
    form.SetFullWidth(true);
    form.SetWeekDayFormat(0);
    EXPECT_EQ(form.Text(), Q("２００５／０３／０７（月）"));
    form.SetWeekDayFormat(2);
    EXPECT_EQ(form.Text(), Q("２００５／０３／０７"));
    // Nothing was written.
    EXPECT_FALSE(settings.SectionExists("Calendar"));
}

TEST_F(CalendarTest, OnlyInsertWritesTheFormats) {
    TSettingsFile settings = Settings();
    {
        TfrmCalendar form(settings, kToday);
        form.SetDateFormat(5);
        form.SetWeekDayFormat(2);
        form.SetFullWidth(true);
        form.reject();
    }
    EXPECT_FALSE(settings.SectionExists("Calendar"));
    {
        TfrmCalendar form(settings, kToday);
        form.SetDateFormat(5);
        form.SetWeekDayFormat(2);
        form.SetFullWidth(true);
        form.Insert();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // The fallback -1 is no valid index, so a missing key cannot pass for a stored one.
    EXPECT_EQ(settings.ReadInteger("Calendar", "Date", -1), 5);
    EXPECT_EQ(settings.ReadInteger("Calendar", "WeekDay", -1), 2);
    EXPECT_TRUE(settings.ReadBool("Calendar", "Byte", false));
    TfrmCalendar again(settings, kToday);
    // A new window reads back format 5, no weekday and full width, which together give this text.
    EXPECT_EQ(again.Text(), Q("３月７日"));
}

TEST_F(CalendarTest, ReturnOnTheCalendarInserts) {
    TSettingsFile settings = Settings();
    TfrmCalendar form(settings, kToday);
    form.SetDateFormat(2);
    // The key goes to the item view inside QCalendarWidget, the child that shows the days.
    auto* days = form.findChild<QCalendarWidget*>()->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(settings.ReadInteger("Calendar", "Date", -1), 2);
}

TEST_F(CalendarTest, StoredIndexesOutOfRangeCountAsTheDefaults) {
    // One past the last index, one below the first, and values that are no numbers.
    for (const char* ini : {"[Calendar]\nDate=6\nWeekDay=3\n", "[Calendar]\nDate=-1\nWeekDay=-1\n",
                            "[Calendar]\nDate=x\nWeekDay=\n"}) {
        WriteIni(ini);
        TSettingsFile settings = Settings();
        TfrmCalendar form(settings, kToday);
        EXPECT_EQ(form.DateFormat(), 3) << ini;
        EXPECT_EQ(form.WeekDayFormat(), 0) << ini;
    }
}

TEST_F(CalendarTest, TheCommandInsertsThePreviewOverTheSelection) {
    TFormMain& f = Make();
    f.Inserts().Clock = [] { return TDateTime{kToday, 12, 0, 0}; };
    // Another copy wrote the formats after this window opened.
    WriteIni("[Calendar]\nDate=1\nWeekDay=1\n");
    Text("ab");
    Select({0, 0}, {1, 0});
    bool shown = false;
    // Must be queued before Trigger, which does not return while the modal dialog is open; the
    // timer fires in the dialog's own event loop and closes it.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmCalendar*>(QApplication::activeModalWidget());
        shown = form != nullptr;
        if (form) form->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Trigger("alInsertCalendar");
    EXPECT_TRUE(shown);
    // Date=1 gives 2005/3/7 and WeekDay=1 the long suffix; the selected "a" is replaced.
    EXPECT_EQ(Rows(), Sjis("2005/3/7（月曜日）") + "b");
    // One undo takes back both the insertion and the removal of the selection.
    f.Core().Undo();
    EXPECT_EQ(Rows(), "ab");
}

} // namespace
} // namespace kolm::insert::test
