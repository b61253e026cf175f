// Dates and times as the insertion commands write them, on ICU: the locale's short date and medium
// time, the calendar window's six date formats (format 4 with the Japanese era the date falls in),
// the day-of-week suffixes with Japanese day names, and full-width digits. Texts are UTF-16.
#pragma once

#include <string>

namespace kolm::insert {

struct TDate {
    int Year = 2000, Month = 1, Day = 1;
};

struct TDateTime {
    TDate Date;
    int Hour = 0, Minute = 0, Second = 0;
};

// The local time now.
TDateTime Now();

// The locale the user's environment names (LC_ALL, LC_TIME, LANG, the first one set), in ICU's
// form: "ja_JP.UTF-8" gives "ja_JP"; "C", "POSIX" or none gives "en_US_POSIX".
std::string UserLocale();

// The locale's short date, one blank, its medium time: "2005/03/07 9:05:03" under ja_JP.
std::u16string DateTimeText(const TDateTime& t, const std::string& locale);

constexpr int kDateFormats = 6;    // grpDate
constexpr int kWeekDayFormats = 3; // grpWeekDay; the last is none
constexpr int kDefaultDateFormat = 3;
constexpr int kDefaultWeekDayFormat = 0;

// The date in format `format` (0 to 5): yyyy/mm/dd, yyyy/m/d, m/d, yyyy年m月d日, <era>e年m月d日,
// m月d日. With fullWidth the ASCII characters become their full-width forms.
std::u16string DateText(int format, const TDate& d, bool fullWidth = false);
// The day-of-week suffix (0 to 2): （月）, （月曜日）, nothing.
std::u16string WeekDayText(int format, const TDate& d);

// An index stored in the settings file: one out of range counts as the default.
int ValidDateFormat(int stored);
int ValidWeekDayFormat(int stored);

} // namespace kolm::insert
