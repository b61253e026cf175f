// The sum of numbers over display rows: which rows, the refusals, and the sum's text.
#include <app/tools/Sum.h>

#include <DocFixture.h>

#include <gtest/gtest.h>

namespace kolm::app {
namespace {

using test::SetRows;

struct TSumCase {
    const char* Name;
    const char* Rows;
    TSumStatus Status;
    const char* Text; // the sum's text when Done
};

class SumOfRows : public ::testing::TestWithParam<TSumCase> {};

TEST_P(SumOfRows, OfEveryRow) {
    TREDaruCore ed;
    SetRows(ed, GetParam().Rows);
    const TSumResult r = SumRows(ed);
    EXPECT_EQ(r.Status, GetParam().Status);
    if (r.Status == TSumStatus::Done) {
        EXPECT_EQ(SumText(r.Sum), GetParam().Text);
    }
}

const TSumCase kSumCases[] = {
    {"NumbersAndAnEmptyRow", "1\r|2.5\r|\r|-3\r|", TSumStatus::Done, "0.5"},
    {"AThousandsCommaIsNoNumber", "1\r|1,000\r|", TSumStatus::NotANumber, ""},
    {"TenDecimalsAreTooMany", "1\r|0.1234567890\r|", TSumStatus::TooManyDecimals, ""},
    {"NineDecimalsAdd", "1\r|0.123456789\r|", TSumStatus::Done, "1.123456789"},
    {"ElevenDigitsAdd", "12345678901\r|1\r|", TSumStatus::Done, "12345678902"},
    {"SpacesAroundANumber", "  7 \r|", TSumStatus::Done, "7"},
    // The editor folded one number over two rows: two numbers.
    {"AFoldedNumberIsTwoNumbers", "12|34\r|", TSumStatus::Done, "46"},
    {"TheDecimalsCheckComesFirst", "x.1234567890\r|", TSumStatus::TooManyDecimals, ""},
    {"TextStops", "1\r|one\r|0.12345678901\r|", TSumStatus::NotANumber, ""},
    {"AnOverflowIsInfinite", "1e4932\r|1e4932\r|", TSumStatus::Done, "INF"},
    {"ANegativeOverflow", "-1e4932\r|-1e4932\r|", TSumStatus::Done, "-INF"},
    {"AnEmptyDocument", "", TSumStatus::Done, "0"},
};
INSTANTIATE_TEST_SUITE_P(Cases, SumOfRows, ::testing::ValuesIn(kSumCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SumOfRows, TheSelectionsRows) {
    TREDaruCore ed;
    SetRows(ed, "1\r|20\r|300\r|4000\r|x\r|");
    // A character selection from inside row 1 to the start of row 3 leaves row 3 out.
    ed.SelArea().SetAnchorPos({1, 1});
    ed.SelArea().SetActivePos({0, 3});
    ed.UpdateSelState();
    EXPECT_EQ(SumText(SumRows(ed).Sum), "320");
    ed.SelArea().SetActivePos({1, 3});
    EXPECT_EQ(SumText(SumRows(ed).Sum), "4320");

    ed.SelArea().Collapse();
    ed.SelArea().SetRowAnchor(3);
    ed.SelArea().SetRowActive(0);
    EXPECT_EQ(SumText(SumRows(ed).Sum), "4321");
    ed.SelArea().SetRowActive(4);
    EXPECT_EQ(SumRows(ed).Status, TSumStatus::NotANumber);
}

} // namespace
} // namespace kolm::app
