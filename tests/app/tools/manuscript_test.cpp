// The manuscript-page count: hand-counted rows of 20 full-width cells with the line-breaking rules,
// the selection, pages and the message, and any bytes in any pieces.
#include <app/tools/ManuscriptCount.h>

#include <DocFixture.h>

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace kolm::app {
namespace {

using test::Sjis;

std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// `utf8` repeated n times, as code page 932.
std::string R(std::string_view utf8, int n) {
    return Repeat(Sjis(utf8), n);
}

std::int64_t CountText(std::string_view text) {
    TManuscriptCounter c;
    c.Add(text);
    return c.Result().Rows;
}

struct TRowCase {
    const char* Name;
    std::string Text;
    std::int64_t Rows;
};

void PrintTo(const TRowCase& c, std::ostream* os) {
    *os << c.Name;
}

class ManuscriptRows : public ::testing::TestWithParam<TRowCase> {};

// The same count from the counter, from a document, and from that document folded by the window at
// another width with word wrap: the window's fold does not change it.
TEST_P(ManuscriptRows, OfTheWholeText) {
    const TRowCase& c = GetParam();
    EXPECT_EQ(CountText(c.Text), c.Rows);
    TREDaruCore ed;
    ed.SetText(c.Text);
    EXPECT_EQ(CountManuscript(ed).Rows, c.Rows);
    ed.SetOptions(aoAutoFormat | aoWordWrap);
    ed.SetDefWrapPos(17);
    ed.RefoldAll();
    EXPECT_EQ(CountManuscript(ed).Rows, c.Rows);
}

const TRowCase kRowCases[] = {
    {"EmptyText", "", 0},
    {"AShortParagraph", Sjis("あいう"), 1},
    {"AFinalLineEndAddsNoRow", Sjis("あいう\r\n"), 1},
    {"BlankParagraphsAreARowEach", Sjis("\r\n\r\nあ\r\n\r\n\r\nい"), 6},
    {"LoneCrAndLoneLfEndParagraphsToo", "a\rb\nc\r\n", 3},
    // The paragraph end hangs, so twenty characters fill one row.
    {"TwentyFullWidthFillARow", R("あ", 20), 1},
    {"TheTwentyFirstStartsARow", R("あ", 21), 2},
    {"SixtyOneFullWidth", R("漢", 61), 4},
    // Half-width characters take half a cell.
    {"FortyHalfWidthFillARow", Repeat("a", 40), 1},
    {"FortyOneHalfWidth", Repeat("a", 41), 2},
    {"EightyOneHalfWidth", Repeat("x", 81), 3},
    {"HalfWidthKatakana", Repeat("\xB1", 40) + "\r\n" + Repeat("\xB2", 41), 3},
    {"HalfAndFullWidthShareTheRow", Repeat("a", 38) + Sjis("あ"), 1},
    // No word wrap: English words break at the row end (40 and 40 columns, not 36, 40 and 4).
    {"EnglishIsNotWrappedByWords", Repeat("a", 35) + " " + Repeat("b", 10) + " " + Repeat("c", 33), 2},
    {"ATabTakesItsSpan", "\t" + Repeat("a", 36) + "\r\n\t" + Repeat("a", 37), 3},
    {"AFullWidthCharacterIsNeverCut", Repeat("a", 39) + Sjis("あ"), 2},
    // Closing brackets, full stops and small kana at a row start hang in the margin.
    {"AClosingBracketHangs", Sjis("「") + R("あ", 19) + Sjis("」"), 1},
    {"FullStopAndClosingBracketHangTogether", R("あ", 20) + Sjis("。」"), 1},
    {"ASmallKanaHangs", R("あ", 20) + Sjis("っ"), 1},
    {"ACommaHangs", R("あ", 20) + Sjis("、") + R("い", 19), 2},
    // Three hanging characters with the paragraph end are past the budget: the break goes back
    // to before the character the run follows (19, then 4 characters).
    {"ThreeClosingCharactersAreTooMany", R("あ", 20) + Sjis("」」。"), 2},
    // An opening bracket moves to the next row: 19, 20 and 1 characters.
    {"AnOpeningBracketDoesNotEndARow", R("あ", 19) + Sjis("「") + R("い", 20), 3},
    // A row of full stops: the paragraph end and two more hang; with a third the budgets pull the
    // break back (12 and 11 characters).
    {"TwentyFullStops", R("。", 20), 1},
    {"TwentyTwoFullStops", R("。", 22), 1},
    {"TwentyThreeFullStops", R("。", 23), 2},
    // Control bytes, lone lead bytes and invalid trail bytes take a column each.
    {"ControlBytes", std::string("\x01\x0B\x7F\x1B", 4) + std::string(36, '\0'), 1},
    {"ControlBytesPastTheRow", std::string("\x01\x0B\x7F\x1B", 4) + std::string(37, '\0'), 2},
    {"ALoneLeadByteBeforeTheLineEnd", "\x82\r\n\x82", 2},
    {"LeadBytesBeforeInvalidTrails", Repeat("\x82 ", 20) + "a", 2},
};
INSTANTIATE_TEST_SUITE_P(Cases, ManuscriptRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ManuscriptCount, ADialogueCountedByHand) {
    const std::string text = Sjis(
        // 20 characters, then "。」" hanging: 1 row.
        "「ねえ、あしたの朝は何時に起きればいいの。」\r\n"
        // 1 row.
        "「六時よ」と母は言った。\r\n"
        // "「" would end the first row: 19 characters, then 21 with "」" hanging: 2 rows.
        "わたしは考えてから、小さな声で答えた。「でも、そんなに早くは起きられないかしら」\r\n"
        // A blank paragraph: 1 row.
        "\r\n"
        // "っ" hangs after 20 characters, then "た。": 2 rows.
        "母はわらって、「だいじょうぶよ」とだけ言った。\r\n");
    EXPECT_EQ(CountText(text), 7);
}

TEST(ManuscriptCount, CountsTheSelectionOrTheRowSelection) {
    TREDaruCore ed;
    // Folded by the window at 24 columns.
    ed.SetDefWrapPos(24);
    ed.LoadFromBytes(Sjis("あいう\r\n") + R("か", 30) + "\r\n\r\n" + Sjis("えお"), lfFold);
    ASSERT_EQ(ed.Rows(1), R("か", 12));
    // Whole: 1, 2, 1 and 1 rows.
    EXPECT_EQ(CountManuscript(ed).Rows, 5);

    // From the 15th か to after え: 16 か, the blank paragraph and え.
    const TPoint from{2 * 2, 2};
    const TPoint to{2, 5};
    ed.SelArea().SetAnchorPos(ed.TextPosToCaretPos(from));
    ed.SelArea().SetActivePos(ed.TextPosToCaretPos(to));
    ed.UpdateSelState();
    ASSERT_EQ(ed.SelText(), R("か", 16) + "\r\n\r\n" + Sjis("え"));
    EXPECT_EQ(CountManuscript(ed).Rows, 3);

    // The row selection of the か paragraph's last two rows and the blank one: 18 か and a blank.
    ed.SelArea().Collapse();
    ed.SelArea().SetRowAnchor(2);
    ed.SelArea().SetRowActive(4);
    EXPECT_EQ(CountManuscript(ed).Rows, 2);
}

TEST(ManuscriptCount, PagesAndTheLastPage) {
    struct TCase {
        std::int64_t Rows, Pages, Last;
    };
    for (const TCase& c : {TCase{0, 0, 0}, TCase{1, 1, 1}, TCase{20, 1, 20}, TCase{21, 2, 1},
                           TCase{400, 20, 20}, TCase{401, 21, 1}}) {
        SCOPED_TRACE(c.Rows);
        EXPECT_EQ(TManuscriptCount{c.Rows}.Pages(), c.Pages);
        EXPECT_EQ(TManuscriptCount{c.Rows}.LastPageRows(), c.Last);
    }
}

TEST(ManuscriptCount, Message) {
    EXPECT_EQ(
        ManuscriptCountText({45}),
        "原稿用紙： 3 枚\r\n合計行数： 45 行\r\n最終枚の行数： 5 行\r\n\r\n（400 字詰め：20 字 × 20 行）");
    EXPECT_EQ(ManuscriptCountText({123456}),
              "原稿用紙： 6,173 枚\r\n合計行数： 123,456 行\r\n最終枚の行数： 16 行\r\n\r\n（400 字詰め：20 "
              "字 × 20 行）");
}

// Paragraphs far longer than a line the loader takes at once; after the "a" the loader's cut
// falls inside a character.
TEST(ManuscriptCount, HugeParagraphs) {
    // 1 + 19 characters, then 99,981 in rows of 20; 200,001 half-width in rows of 40.
    const std::string text = Repeat("a", 1) + R("漢", 100000) + "\r\n" + R("a", 200001);
    EXPECT_EQ(CountText(text), 5001 + 5001);
    // Any bytes but line ends: each row holds a character at least.
    std::mt19937 rng(7);
    std::string any(300000, ' ');
    for (char& c : any) {
        c = char(rng() % 256);
        if (c == '\r' || c == '\n') c = '\x82';
    }
    const std::int64_t rows = CountText(any);
    EXPECT_GE(rows, 300000 / (ManuscriptColumns + 6));
    EXPECT_LE(rows, 300000);
}

// Any bytes, cut into pieces anywhere (a CR LF pair too), count as the whole text in one piece, and
// as the sum of its paragraphs counted alone: the batches the counter folds change nothing. The
// text is long enough for several batches.
TEST(ManuscriptCount, PiecesAndBatchesCountAsParagraphsAloneOnRandomBytes) {
    std::mt19937 rng(19);
    std::string text;
    std::int64_t alone = 0;
    while (text.size() < 700000) {
        std::string para;
        const int len = rng() % 16 == 0 ? int(rng() % 3000) : int(rng() % 120);
        for (int i = 0; i < len; ++i) {
            const unsigned pick = rng() % 10;
            char c = pick < 3 ? "\x82\xA0\x81\x42\x93\xFA"[rng() % 6] : pick == 3 ? ' ' : char(rng() % 256);
            if (c == '\r' || c == '\n') c = 'x';
            para.push_back(c);
        }
        const std::int64_t rows = CountText(para + "\r\n");
        ASSERT_GE(rows, 1);
        ASSERT_LE(rows, std::max<std::int64_t>(1, len));
        alone += rows;
        // An LF right after a lone CR would pair with it.
        const char* const ends[] = {"\r\n", "\r", "\n"};
        const bool afterCR = !text.empty() && text.back() == '\r';
        text += para + ends[rng() % (para.empty() && afterCR ? 2 : 3)];
    }
    EXPECT_EQ(CountText(text), alone);

    TManuscriptCounter pieces;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n =
            std::min<std::size_t>(text.size() - at, rng() % 5 == 0 ? rng() % 3 : rng() % 9000);
        pieces.Add(std::string_view(text).substr(at, n));
        at += n;
    }
    EXPECT_EQ(pieces.Result().Rows, alone);
}

} // namespace
} // namespace kolm::app
