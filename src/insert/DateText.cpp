// Date and time texts on ICU.
#include "insert/DateText.h"

#include <cp932/Convert.h>
#include <cp932/KanaWidth.h>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace kolm::insert {

namespace {

// Builds the date, time and day-of-week texts as UTF-16 strings. Numeric forms are joined from
// plain digits, while the era name, the day name and the locale's date and time come from ICU
// formatters. Those formatters need an instant, so the date's fields first pass through a cleared
// Gregorian calendar in the default time zone. A locale calendar that cannot be created gives an
// empty text, not an exception. No state is kept between calls: the clock and the environment are
// read anew whenever they are asked for.
std::u16string ToU16(const icu::UnicodeString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), std::size_t(s.length()));
}

std::u16string U16(const char* utf8) {
    return ToU16(icu::UnicodeString::fromUTF8(utf8));
}

std::u16string Num(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Pads to at least two digits: 7 gives "07", 12 stays "12".
std::u16string Two(int n) {
    std::u16string s = Num(n);
    if (s.size() < 2) s.insert(s.begin(), u'0');
    return s;
}

// A calendar of the locale at noon of the date, in the default time zone.
std::unique_ptr<icu::Calendar> CalendarAt(const icu::Locale& locale, const TDate& d, int h = 12, int mi = 0,
                                          int s = 0) {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(locale, err));
    if (U_FAILURE(err)) return nullptr;
    // Set as Gregorian fields, then read in the locale's calendar.
    icu::GregorianCalendar greg(err);
    // Clearing drops the current time that a new calendar starts with, milliseconds included. ICU
    // counts months from 0, so March goes in as 2.
    greg.clear();
    greg.set(d.Year, d.Month - 1, d.Day, h, mi, s);
    const UDate when = greg.getTime(err);
    cal->setTime(when, err);
    // ICU calls do nothing once err holds a failure, so this one check covers the steps since the
    // calendar was made.
    return U_SUCCESS(err) ? std::move(cal) : nullptr;
}

UDate TimeOf(const TDateTime& t) {
    UErrorCode err = U_ZERO_ERROR;
    icu::GregorianCalendar greg(err);
    greg.clear();
    greg.set(t.Date.Year, t.Date.Month - 1, t.Date.Day, t.Hour, t.Minute, t.Second);
    return greg.getTime(err);
}

std::u16string EraDate(const TDate& d) {
    UErrorCode err = U_ZERO_ERROR;
    const icu::Locale japanese("ja_JP@calendar=japanese");
    std::unique_ptr<icu::Calendar> cal = CalendarAt(japanese, d);
    if (!cal) return {};
    // Only the year differs from the Gregorian date; the month and day are taken from d as they
    // are. 2019/4/30 gives 平成31年4月30日, and the next day gives 令和1年5月1日.
    const int year = cal->get(UCAL_YEAR, err);
    // The era's name as the Japanese calendar writes it; the year as a number (never 元).
    icu::SimpleDateFormat era(icu::UnicodeString(u"GGGG"), japanese, err);
    icu::UnicodeString name;
    if (U_SUCCESS(err)) era.format(cal->getTime(err), name);
    return ToU16(name) + Num(year) + U16("年") + Num(d.Month) + U16("月") + Num(d.Day) + U16("日");
}

// The date's ASCII characters to full width, with the conversion commands' mapping.
std::u16string FullWidth(const std::u16string& s) {
    // The width mapping works on code page 932 bytes, hence the way there and back.
    const std::string bytes = cp932::FromUtf16(s).bytes;
    return cp932::ToUtf16(cp932::MapKanaWidth(bytes, cp932::TKanaWidthMap::FullWidth));
}

} // namespace

TDateTime Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0: 105 and 2 mean March 2005.
    return {{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string UserLocale() {
    std::string name;
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset, so the search goes on to the next one.
        if (v && *v) {
            name = v;
            break;
        }
    }
    // Without a "." or "@" the whole name stays. "de_DE@euro" becomes "de_DE", and "C.UTF-8"
    // becomes "C", which the next test catches.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en_US_POSIX";
    return name;
}

std::u16string DateTimeText(const TDateTime& t, const std::string& locale) {
    const icu::Locale loc(locale.c_str());
    std::unique_ptr<icu::DateFormat> date(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc));
    std::unique_ptr<icu::DateFormat> time(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, loc));
    if (!date || !time) return {};
    // Both formatters get the same instant, so the date and the time belong together.
    const UDate when = TimeOf(t);
    icu::UnicodeString d, h;
    date->format(when, d);
    time->format(when, h);
    // ICU writes no-break spaces in some formats ("9:05:03\u202FAM"); code page 932 has none, and
    // a text the program writes itself must not lose characters.
    std::u16string text = ToU16(d) + u" " + ToU16(h);
    for (char16_t& c : text)
        if (c == u'\u00A0' || c == u'\u202F') c = u' ';
    return text;
}

std::u16string DateText(int format, const TDate& d, bool fullWidth) {
    std::u16string s;
    // For 7 March 2005, formats 0 to 5 give 2005/03/07, 2005/3/7, 3/7, 2005年3月7日, 平成17年3月7日 and
    // 3月7日. Another number gives an empty text.
    switch (format) {
    case 0:
        s = Num(d.Year) + u"/" + Two(d.Month) + u"/" + Two(d.Day);
        break;
    case 1:
        s = Num(d.Year) + u"/" + Num(d.Month) + u"/" + Num(d.Day);
        break;
    case 2:
        s = Num(d.Month) + u"/" + Num(d.Day);
        break;
    case 3:
        s = Num(d.Year) + U16("年") + Num(d.Month) + U16("月") + Num(d.Day) + U16("日");
        break;
    case 4:
        s = EraDate(d);
        break;
    case 5:
        s = Num(d.Month) + U16("月") + Num(d.Day) + U16("日");
        break;
    default:
        break;
    }
    return fullWidth ? FullWidth(s) : s;
}

std::u16string WeekDayText(int format, const TDate& d) {
    // Format 2 is the choice without a suffix; numbers out of range end here too.
    if (format != 0 && format != 1) return {};
    UErrorCode err = U_ZERO_ERROR;
    const icu::Locale ja("ja_JP");
    std::unique_ptr<icu::Calendar> cal = CalendarAt(ja, d);
    if (!cal) return {};
    icu::SimpleDateFormat f(icu::UnicodeString(format == 0 ? u"EEE" : u"EEEE"), ja, err);
    if (U_FAILURE(err)) return {};
    icu::UnicodeString day;
    f.format(cal->getTime(err), day);
    return U16("（") + ToU16(day) + U16("）");
}

int ValidDateFormat(int stored) {
    // 5 is kept, while 6 and -1 both become 3.
    return stored >= 0 && stored < kDateFormats ? stored : kDefaultDateFormat;
}
int ValidWeekDayFormat(int stored) {
    return stored >= 0 && stored < kWeekDayFormats ? stored : kDefaultWeekDayFormat;
}

} // namespace kolm::insert
