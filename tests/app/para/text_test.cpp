// Space trimming, the running number's syntax, reading and writing the numbers of the number sort,
// typed text, and the Japanese string order.
#include <DocFixture.h>

#include <app/para/JapaneseOrder.h>
#include <app/para/ParaText.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

using namespace kolm::para;
using kolm::test::Sjis;

namespace {

struct TrimCase {
    const char* name;
    std::string in;
    std::string left;
    std::string right;
    bool blank;
};

} // namespace

TEST(ParaText, Trimming) {
    const std::string fw = "\x81\x40"; // full-width space
    const TrimCase cases[] = {
        {"empty", "", "", "", false},
        {"lone CR", "\r", "\r", "\r", true},
        {"spaces only", "   ", "", "", false},
        {"spaces then CR", " " + fw + " \r", "\r", "\r", true},
        {"tab stays", "\t \r", "\t \r", "\t\r", false},
        {"mixed ends", " " + fw + "a b" + fw + " \r", "a b" + fw + " \r", " " + fw + "a b\r", false},
        {"spaces then tab then spaces", "a  " + fw + "\t " + fw + "\r", "a  " + fw + "\t " + fw + "\r",
         "a  " + fw + "\t\r", false},
        {"no CR", "  a  ", "a  ", "  a", false},
        // 0x88 0x81 is one character, so the 0x40 after it is an "@", not a full-width space.
        {"@ after a lead-range trail", "\x88\x81@\r", "\x88\x81@\r", "\x88\x81@\r", false},
        {"full-width space after kanji", Sjis("亜") + fw + "\r", Sjis("亜") + fw + "\r", Sjis("亜") + "\r",
         false},
        {"lone lead at the end", "a\x81", "a\x81", "a\x81", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrimLeadingSpaces(c.in), c.left);
        EXPECT_EQ(TrimTrailingSpaces(c.in), c.right);
        EXPECT_EQ(IsBlankParagraph(c.in), c.blank);
        EXPECT_EQ(IsBlankParagraph(c.in), TrimTrailingSpaces(c.in) == "\r");
    }
}

TEST(ParaText, WholeNumberSyntax) {
    const struct {
        const char* in;
        std::optional<long long> want;
    } cases[] = {
        {"9", 9},
        {"007", 7},
        {"  -12", -12},
        {"+3", 3},
        {"2147483647", 2147483647LL},
        {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {"1 ", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" ", std::nullopt},
        {"1.0", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // full-width 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ParseInt32(c.in), c.want);
    }
}

TEST(ParaText, NumberSyntax) {
    const struct {
        const char* in;
        bool ok;
        long double value;
    } cases[] = {
        {"10", true, 10},     {" 9.5 ", true, 9.5L}, {"-2", true, -2},
        {"1e3", true, 1000},  {"1E+3", true, 1000},  {"2.5e-7", true, 2.5e-7L},
        {"+.5", true, 0.5L},  {"5.", true, 5},       {"1e-5000", true, 0},
        {"", false, 0},       {" ", false, 0},       {".", false, 0},
        {"1,000", false, 0},  {"1e", false, 0},      {"e3", false, 0},
        {"1e5000", false, 0}, {"inf", false, 0},     {"nan", false, 0},
        {"0x10", false, 0},   {"1 2", false, 0},     {"\t1", false, 0},
        {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const auto v = ParseNumber(c.in);
        ASSERT_EQ(v.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*v, c.value);
        }
    }
}

TEST(ParaText, ShortestGeneralText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1.50", "1.5"},
        {"007", "7"},
        {"1e3", "1000"},
        {"-2", "-2"},
        {"9.5", "9.5"},
        {"0", "0"},
        {"-0", "0"},
        {"0.1", "0.1"},
        {"3.141592653", "3.141592653"},
        {"12345678901", "12345678901"},
        {"999999999999999", "999999999999999"},
        {"1e15", "1E15"},
        {"123456789012345678", "1.23456789012346E17"},
        {"9999999999999999", "1E16"},
        {"-1.5e300", "-1.5E300"},
        {"0.00001", "0.00001"},
        {"0.0000123", "0.0000123"},
        {"0.000001", "1E-6"},
        {"2.5e-7", "2.5E-7"},
        {"0.333333333333333333", "0.333333333333333"},
        {"1e4000", "1E4000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const auto v = ParseNumber(c.in);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(FormatGeneral(*v), c.out);
    }
}

namespace {

// Switches LC_NUMERIC to a locale with a decimal comma; when none is installed, one is built from
// the system's locale sources into a temporary folder.
bool UseDecimalCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) return true;
    const std::string dir = testing::TempDir() + "kolm-locales";
    setenv("LOCPATH", dir.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) // built by an earlier run
        return true;
    const std::string cmd =
        "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

} // namespace

TEST(ParaText, NumbersIgnoreTheProcessLocale) {
    // The window's toolkit adopts the desktop locale; one with a decimal comma must not change
    // how "9.5" reads or is written.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    const std::string keep = saved ? saved : "C";
    if (!UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma to be had";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const auto v = ParseNumber("9.5");
    const std::string text = v ? FormatGeneral(*v) : "";
    const bool comma = ParseNumber("9,5").has_value();
    std::setlocale(LC_NUMERIC, keep.c_str());
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, 9.5L);
    EXPECT_EQ(text, "9.5");
    EXPECT_FALSE(comma);
}

TEST(ParaText, TypedTextBecomesDocumentBytes) {
    std::size_t leftOut = 9;
    EXPECT_EQ(TypedTextToDocument("日本\tx", leftOut), Sjis("日本") + "\tx");
    EXPECT_EQ(leftOut, 0u);
    // Line breaks would split the paragraph inside a row; characters without a code are left out.
    EXPECT_EQ(TypedTextToDocument("a\r\nb\x01", leftOut), "ab");
    EXPECT_EQ(TypedTextToDocument("\xF0\x9F\x98\x80x", leftOut), "x");
    EXPECT_EQ(leftOut, 1u);
}

TEST(JapaneseOrder, IgnoresCaseAndOrdersKana) {
    TJapaneseOrder order;
    const std::vector<std::string> items = {Sjis("さ\r"), "b\r",        Sjis("あ\r"), "B\r", "a\r",
                                            Sjis("か"),   Sjis("ａ\r"), "ab\r",       "\r"};
    std::vector<std::string_view> views(items.begin(), items.end());
    const auto o = order.SortedOrder(views);
    std::vector<std::string> sorted;
    for (auto i : o)
        sorted.push_back(items[i]);
    // The empty paragraph first, Latin before kana, and equal items (b, B) in their old order.
    // Full-width ａ may sort with a or after it; only its place before the kana is fixed.
    auto pos = [&](const std::string& s) {
        return std::find(sorted.begin(), sorted.end(), s) - sorted.begin();
    };
    EXPECT_EQ(sorted[0], "\r");
    EXPECT_LT(pos("a\r"), pos("ab\r"));
    EXPECT_LT(pos("ab\r"), pos("b\r"));
    EXPECT_EQ(pos("B\r"), pos("b\r") + 1);
    EXPECT_LT(pos(Sjis("ａ\r")), pos(Sjis("あ\r")));
    EXPECT_LT(pos(Sjis("あ\r")), pos(Sjis("か")));
    EXPECT_LT(pos(Sjis("か")), pos(Sjis("さ\r")));
}
