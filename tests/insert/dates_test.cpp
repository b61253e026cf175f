// Date and time texts from fixed dates: the locale's date and time, the calendar window's formats
// with the era the date falls in, full-width digits and the day-of-week suffixes.
#include <insert/DateText.h>

#include <cp932/Convert.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kolm::insert {
namespace {

// Checks the date functions with fixed dates and named locales, without a window. Results pass
// through the document's code page on their way to UTF-8, so the comparison sees what a document
// could hold. The locale test changes the environment of the whole process and puts it back at its
// end.
std::string Utf8(const std::u16string& s) {
    return cp932::ToUtf8(cp932::FromUtf16(s).bytes);
}

TEST(DateText, LocaleShortDateAndMediumTime) {
    const TDateTime t{{2005, 3, 7}, 9, 5, 3};
    EXPECT_EQ(Utf8(DateTimeText(t, "ja_JP")), "2005/03/07 9:05:03");
    EXPECT_EQ(Utf8(DateTimeText({{2005, 12, 31}, 23, 59, 59}, "ja_JP")), "2005/12/31 23:59:59");
    // No zone in the time, whatever the locale.
    const std::string en = Utf8(DateTimeText(t, "en_US"));
    // Searches for the parts alone, which leaves open what the locale puts between date and time.
    EXPECT_NE(en.find("3/7/05"), std::string::npos) << en;
    EXPECT_NE(en.find("9:05:03 AM"), std::string::npos) << en;
    // Its blanks are plain ones: every character reaches the document.
    EXPECT_EQ(cp932::FromUtf16(DateTimeText(t, "en_US")).unmappable, 0u);
    // Some locale data put a narrow no-break space before AM, which the code page lacks;
    // unmappable would count it.
    EXPECT_EQ(cp932::FromUtf16(DateTimeText(t, "en_US_POSIX")).unmappable, 0u);
    EXPECT_EQ(en.find("GMT"), std::string::npos) << en;
}

TEST(DateText, UserLocaleFromTheEnvironment) {
    const char* saved[3];
    const char* vars[3] = {"LC_ALL", "LC_TIME", "LANG"};
    // The values are copied because setenv may invalidate the pointers getenv returned; saved then
    // only tells whether a variable was set.
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(vars[i]);
        if (saved[i]) keep[i] = saved[i];
    }
    // A null value removes the variable, which is not the same as setting it empty.
    const auto set = [](const char* var, const char* v) { v ? setenv(var, v, 1) : unsetenv(var); };
    set("LC_ALL", nullptr);
    set("LC_TIME", "ja_JP.UTF-8");
    set("LANG", "en_US.UTF-8");
    // LC_TIME wins over LANG, and the encoding after the dot is dropped.
    EXPECT_EQ(UserLocale(), "ja_JP");
    set("LC_ALL", "de_DE@euro");
    // LC_ALL wins over LC_TIME, and the modifier after the @ is dropped.
    EXPECT_EQ(UserLocale(), "de_DE");
    set("LC_ALL", "C");
    EXPECT_EQ(UserLocale(), "en_US_POSIX");
    set("LC_ALL", nullptr);
    set("LC_TIME", nullptr);
    set("LANG", nullptr);
    EXPECT_EQ(UserLocale(), "en_US_POSIX");
    // The checks above do not end the test when they fail, so the environment is restored in that
    // case too.
    for (int i = 0; i < 3; ++i)
        set(vars[i], saved[i] ? keep[i].c_str() : nullptr);
}

TEST(DateText, TheSixFormats) {
    const TDate d{2005, 3, 7};
    const char* const expected[] = {"2005/03/07",   "2005/3/7",       "3/7",
                                    "2005年3月7日", "平成17年3月7日", "3月7日"};
    // Both arrays in this test need one entry for each of the kDateFormats formats.
    for (int f = 0; f < kDateFormats; ++f)
        EXPECT_EQ(Utf8(DateText(f, d)), expected[f]) << f;
    const char* const wide[] = {"２００５／０３／０７", "２００５／３／７",   "３／７",
                                "２００５年３月７日",   "平成１７年３月７日", "３月７日"};
    for (int f = 0; f < kDateFormats; ++f)
        EXPECT_EQ(Utf8(DateText(f, d, true)), wide[f]) << f;
}

TEST(DateText, TheEraTheDateFallsIn) {
    // The pairs stand on both sides of an era change: 7 and 8 January 1989, 30 April and 1 May
    // 2019. An era's first year is written as 1, so 2019 is Reiwa 1 and 2025 is Reiwa 7.
    const std::vector<std::pair<TDate, const char*>> cases = {
        {{2005, 3, 7}, "平成17年3月7日"},   {{1985, 3, 7}, "昭和60年3月7日"},
        {{1989, 1, 7}, "昭和64年1月7日"},   {{1989, 1, 8}, "平成1年1月8日"},
        {{2019, 4, 30}, "平成31年4月30日"}, {{2019, 5, 1}, "令和1年5月1日"},
        {{2025, 3, 7}, "令和7年3月7日"},
    };
    for (const auto& [d, text] : cases)
        EXPECT_EQ(Utf8(DateText(4, d)), text) << d.Year << '-' << d.Month << '-' << d.Day;
}

TEST(DateText, DayOfWeekSuffixes) {
    EXPECT_EQ(Utf8(WeekDayText(0, {2005, 3, 7})), "（月）");
    EXPECT_EQ(Utf8(WeekDayText(1, {2005, 3, 7})), "（月曜日）");
    EXPECT_EQ(Utf8(WeekDayText(0, {2005, 3, 13})), "（日）");
    EXPECT_EQ(Utf8(WeekDayText(2, {2005, 3, 7})), "");
}

TEST(DateText, StoredIndexesOutOfRangeAreTheDefaults) {
    EXPECT_EQ(ValidDateFormat(5), 5);
    // An index out of range falls back to the default and is not clamped: 6 gives 3, not 5.
    EXPECT_EQ(ValidDateFormat(6), 3);
    EXPECT_EQ(ValidDateFormat(-1), 3);
    EXPECT_EQ(ValidWeekDayFormat(2), 2);
    EXPECT_EQ(ValidWeekDayFormat(3), 0);
    EXPECT_EQ(ValidWeekDayFormat(-5), 0);
}

} // namespace
} // namespace kolm::insert
