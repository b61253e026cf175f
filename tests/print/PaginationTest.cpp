// Page geometry, pagination, keywords, page choice and the clamps of the engine, on a fixed-pitch
// measurer: a 1000 x 1000 pixel page at 254 dpi (10 pixels a millimetre), rows 10 pixels high.
#include "PrintLayoutFakes.h"

#include <print/layout/PaperTable.h>

#include <gtest/gtest.h>

#include <random>

namespace kolm::print::test {

namespace {

TDeviceMetrics Metrics() {
    TDeviceMetrics m;
    m.PageWidth = 1000;
    m.PageHeight = 1000;
    m.Dpi = 254;
    m.LineHeight = 10;
    m.AverageCharWidth = 10;
    return m;
}

// Holds everything one layout run needs. A test sets p, metrics and lines, calls Run once and then
// examines pages. The lines must not be changed after that, since the drawn rows refer to them by
// index and byte offset.
struct TLayout {
    TStringsPrinter p;
    TFixedPitch measure;
    TFakeProgress progress;
    TDeviceMetrics metrics = Metrics();
    std::vector<std::string> lines;
    TMetaFileList pages;

    TLayout() {
        // Fixed date and time sources keep the expanded header and footer texts the same on every
        // run.
        p.Today = [] { return std::array<int, 3>{2024, 3, 9}; };
        p.TimeText = [] { return std::string("9:05:07"); };
    }
    TLayoutResult Run() { return p.LayoutPages(lines, pages, "印刷中", metrics, measure, progress); }

    // Picks the items of one kind in the order they stand on the page. The pointers lead into
    // pages, so they outlive the returned vector but not another layout.
    std::vector<const TDrawItem*> Items(int page, TDrawItem::TKind kind) const {
        std::vector<const TDrawItem*> out;
        for (const TDrawItem& it : pages.Pages(page).Items)
            if (it.Kind == kind) out.push_back(&it);
        return out;
    }
    std::string Text(const TDrawItem& it) const { return lines[it.Value].substr(it.Offset, it.Length); }
    std::vector<std::string> Bands(int page) const {
        std::vector<std::string> out;
        for (const TDrawItem* it : Items(page, TDrawItem::Band))
            out.push_back(pages.Pages(page).Texts[it->Value]);
        return out;
    }
};

} // namespace

// One line more than three full columns: the first page must fill column by column, and the extra
// line must open a second page with its own header and footer.
TEST(Pagination, ThreeColumnsFillInTurnWithOneFooterAPage) {
    TLayout t;
    t.p.SetHeader("[%F]");
    t.p.SetHeaderAlign(haRight);
    t.p.SetFooter("- %p -");
    t.p.SetFooterAlign(haCenter);
    t.p.SetFileName("/home/u/doc/memo.txt");
    t.p.SetColumnCount(3);
    t.p.SetColumnSpace(2);
    // Bands of 15 pixels leave 970: 97 rows a column.
    for (int i = 0; i < 97 * 3 + 1; ++i)
        t.lines.push_back("line " + std::to_string(i));
    ASSERT_EQ(t.Run(), TLayoutResult::Done);
    ASSERT_EQ(t.pages.Count(), 2);
    const auto rows = t.Items(0, TDrawItem::Row);
    ASSERT_EQ(rows.size(), 291u);
    // (1000 - 2 * 20) / 3 = 320 wide, a step of 340.
    EXPECT_EQ(rows[0]->X, 0);
    EXPECT_EQ(rows[0]->Y, 15);
    EXPECT_EQ(rows[0]->W, 320);
    // The last row of a column starts at 15 + 96 * 10 = 975 and ends at 985, exactly where the
    // footer begins.
    EXPECT_EQ(rows[96]->Y, 975);
    // Row 97 is the first of the second column: it moves right by one step and starts again below
    // the header.
    EXPECT_EQ(rows[97]->X, 340);
    EXPECT_EQ(rows[97]->Y, 15);
    EXPECT_EQ(rows[194]->X, 680);
    EXPECT_EQ(t.Text(*t.Items(1, TDrawItem::Row)[0]), "line 291");
    EXPECT_EQ(t.Bands(0), (std::vector<std::string>{"[memo.txt]", "- 1 -"}));
    EXPECT_EQ(t.Bands(1), (std::vector<std::string>{"[memo.txt]", "- 2 -"}));
    const auto footer = t.Items(1, TDrawItem::Band)[1];
    EXPECT_EQ(footer->Y, 985);
    EXPECT_EQ(footer->H, 15);
    EXPECT_EQ(footer->Align, haCenter);
    // The progress display opens and closes once for the whole run, not once for each page.
    EXPECT_EQ(t.progress.Shown, 1);
    EXPECT_EQ(t.progress.Closed, 1);
}

// The number strip is as wide as the digits of the largest number plus two characters. Ten lines
// from 995 end at 1004, so they need 4 + 2 = 6 characters although the first number has only three
// digits.
TEST(Pagination, LineNumbersFollowTheLargestNumberPrinted) {
    struct {
        const char* name;
        int first;
        int count;
        int stripChars;
    } cases[] = {
        {"120 lines", 1, 120, 5},
        {"9 lines", 1, 9, 3},
        {"from 1000", 1000, 10, 6},
        {"from 995 past 1000", 995, 10, 6},
    };
    for (const auto& c : cases) {
        TLayout t;
        t.p.SetLineNumber(true);
        t.p.SetFirstLineNumber(c.first);
        // 2000 pixels hold 200 rows, so even the case with 120 lines stays on page 0, the only
        // page examined.
        t.metrics.PageHeight = 2000;
        t.lines.assign(std::size_t(c.count), "x");
        ASSERT_EQ(t.Run(), TLayoutResult::Done) << c.name;
        const auto nums = t.Items(0, TDrawItem::Row);
        ASSERT_EQ(nums.size(), std::size_t(c.count)) << c.name;
        EXPECT_EQ(t.pages.StripWidth(), c.stripChars * 10) << c.name;
        EXPECT_EQ(nums[0]->Number, std::uint32_t(c.first)) << c.name;
        EXPECT_EQ(nums.back()->Number, std::uint32_t(c.first + c.count - 1)) << c.name;
        // The text starts where the strip ends.
        EXPECT_EQ(t.Items(0, TDrawItem::Row)[0]->X, c.stripChars * 10) << c.name;
    }
}

TEST(Pagination, FoldedLineIsNumberedOnEveryRow) {
    TLayout t;
    t.p.SetLineNumber(true);
    t.lines = {"short", std::string(200, 'a'), "end"};
    t.p.SetMarginRight(25); // 1000 - 250 less a strip of 30: 72 characters a row
    ASSERT_EQ(t.Run(), TLayoutResult::Done);
    std::vector<std::uint32_t> values;
    for (const TDrawItem* it : t.Items(0, TDrawItem::Row))
        values.push_back(it->Number);
    // The 200 characters make rows of 72, 72 and 56, and all three carry the number 2; the
    // following line goes on with 3.
    EXPECT_EQ(values, (std::vector<std::uint32_t>{1, 2, 2, 2, 3}));
}

TEST(Pagination, EmptyListGivesOnePageWithBands) {
    TLayout t;
    t.p.SetHeader("head");
    t.p.SetHeaderAlign(haLeft);
    t.p.SetFooter("- %p -");
    t.p.SetFooterAlign(haCenter);
    ASSERT_EQ(t.Run(), TLayoutResult::Done);
    ASSERT_EQ(t.pages.Count(), 1);
    // Just the header and the footer: an empty list produces no row.
    EXPECT_EQ(t.pages.Pages(0).Items.size(), 2u);
    EXPECT_EQ(t.Bands(0), (std::vector<std::string>{"head", "- 1 -"}));
}

TEST(Pagination, NoHeaderTakesNoSpace) {
    // The header can be missing in two ways, by an empty text or by the alignment haNone. In both,
    // the first row starts right at the top margin of 3 mm, which is 30 pixels.
    for (auto [text, align] : {std::pair{"", haRight}, std::pair{"[%F]", haNone}}) {
        TLayout t;
        t.p.SetHeader(text);
        t.p.SetHeaderAlign(align);
        t.p.SetMarginTop(3);
        t.lines = {"a"};
        ASSERT_EQ(t.Run(), TLayoutResult::Done);
        EXPECT_EQ(t.Items(0, TDrawItem::Band).size(), 0u);
        EXPECT_EQ(t.Items(0, TDrawItem::Row)[0]->Y, 30);
    }
}

// Each case leaves no space for a single row. Margins of 50 and 50 mm use up all 1000 pixels; 500
// + 480 for the margins and 15 for the header leave 5 of the 10 a row needs; side margins of 48 mm
// leave 40, which the two gaps between three columns take.
TEST(Pagination, NoRoomMakesNoPage) {
    struct {
        const char* name;
        int left, right, top, bottom, line, size;
        int columns;
    } cases[] = {
        {"margins meet", 50, 50, 0, 0, 0, 10, 1},
        {"bands leave less than a row", 0, 0, 50, 48, 0, 10, 1},
        {"font taller than the page", 0, 0, 0, 0, 0, 1200, 1},
        {"columns eat the width", 48, 48, 0, 0, 0, 10, 3},
    };
    for (const auto& c : cases) {
        TLayout t;
        t.p.SetMarginLeft(c.left);
        t.p.SetMarginRight(c.right);
        t.p.SetMarginTop(c.top);
        t.p.SetMarginBottom(c.bottom);
        t.p.SetHeader("h");
        t.p.SetHeaderAlign(haLeft);
        t.p.SetColumnCount(c.columns);
        t.p.SetColumnSpace(2);
        t.metrics.LineHeight = c.size;
        t.lines = {"a", "b"};
        EXPECT_EQ(t.Run(), TLayoutResult::NoRoom) << c.name;
        EXPECT_EQ(t.pages.Count(), 0) << c.name;
        // The lack of space is found before the progress display opens, so nothing flashes up.
        EXPECT_EQ(t.progress.Shown, 0) << c.name;
    }
}

TEST(Pagination, TightPageStillPrintsOneRowASheet) {
    TLayout t;
    // 20 pixels between the margins: a row of 10 fits, the row and its gap of 50 do not.
    t.p.SetMarginTop(50);
    t.p.SetMarginBottom(48);
    t.p.SetMarginLine(5);
    t.metrics.PageHeight = 1000;
    t.lines = {"a", "b", "c"};
    // A row and its gap together need 60 pixels. The gap must not be demanded after the last row
    // of a sheet, or no row would ever fit and the layout could not move on.
    ASSERT_EQ(t.Run(), TLayoutResult::Done);
    ASSERT_EQ(t.pages.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.Items(i, TDrawItem::Row).size(), 1u);
}

TEST(Pagination, CancelStopsBeforeTheNextLine) {
    TLayout t;
    t.lines.assign(500, "x");
    t.progress.CancelAt = 200;
    EXPECT_EQ(t.Run(), TLayoutResult::Cancelled);
    // Far fewer updates than the 500 lines, so the loop stopped on the request and did not run to
    // the end.
    EXPECT_EQ(t.progress.Updates, 201);
    // A cancelled run closes the progress display as well.
    EXPECT_EQ(t.progress.Closed, 1);
}

// StartLine and LastLine count from 1 and both ends are included. Printed numbers begin with the
// first line laid out, so "c" is 1 and "d" is 2.
TEST(Pagination, LineRangeLaysOutOnlyItsLines) {
    TLayout t;
    t.p.SetLineNumber(true);
    t.p.SetLineRangeOption(roLimited);
    t.p.SetStartLine(3);
    t.p.SetLastLine(4);
    t.lines = {"a", "b", "c", "d", "e"};
    ASSERT_EQ(t.Run(), TLayoutResult::Done);
    const auto rows = t.Items(0, TDrawItem::Row);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(t.Text(*rows[0]), "c");
    EXPECT_EQ(rows[1]->Number, 2u);
}

// Index counts laid out pages from 0, and Number is what gets printed. In a limited range the
// first chosen page takes the first page number: pages 3 to 4 give (2, 1) and (3, 2). Odd and even
// go by the printed number, so "2 to 3 odd" picks the second page, which prints as 1.
TEST(PageChoice, RangeAndParity) {
    struct {
        const char* name;
        TStringsPrinterRangeOption range;
        int start, last, first;
        TStringsPrinterPageOption parity;
        int pageCount;
        std::vector<std::pair<int, int>> chosen; // index, number
    } cases[] = {
        {"whole", roWhole, 3, 4, 1, poBoth, 3, {{0, 1}, {1, 2}, {2, 3}}},
        {"3 to 4", roLimited, 3, 4, 1, poBoth, 6, {{2, 1}, {3, 2}}},
        {"3 to 4 even", roLimited, 3, 4, 1, poEven, 6, {{3, 2}}},
        {"2 to 3 odd", roLimited, 2, 3, 1, poOdd, 5, {{1, 1}}},
        {"whole odd", roWhole, 1, 1, 1, poOdd, 4, {{0, 1}, {2, 3}}},
        {"first page 5", roWhole, 1, 1, 5, poEven, 3, {{1, 6}}},
        {"past the end", roLimited, 8, 9, 1, poBoth, 6, {}},
        {"last before start", roLimited, 4, 2, 1, poBoth, 6, {}},
        {"even of one page", roWhole, 1, 1, 1, poEven, 1, {}},
    };
    for (const auto& c : cases) {
        TStringsPrinter p;
        p.SetRangeOption(c.range);
        p.SetStartPage(c.start);
        p.SetLastPage(c.last);
        p.SetFirstPageNumber(c.first);
        p.SetPageOption(c.parity);
        std::vector<std::pair<int, int>> got;
        for (const TChosenPage& cp : p.ChoosePages(c.pageCount))
            got.emplace_back(cp.Index, cp.Number);
        EXPECT_EQ(got, c.chosen) << c.name;
    }
}

TEST(PageChoice, LimitedRangeNumbersPagesFromTheStart) {
    TLayout t;
    t.p.SetFooter("%p");
    t.p.SetFooterAlign(haCenter);
    t.p.SetRangeOption(roLimited);
    t.p.SetStartPage(3);
    t.p.SetLastPage(4);
    t.metrics.PageHeight = 100; // 10 rows a page less the footer
    t.lines.assign(40, "x");
    ASSERT_EQ(t.Run(), TLayoutResult::Done);
    // The footer takes 15 of 100 pixels and leaves 85, which is 8 rows, so 40 lines make 5 pages.
    // All are laid out; the range does not limit the layout.
    ASSERT_EQ(t.pages.Count(), 5);
    EXPECT_EQ(t.Bands(2).back(), "1");
    EXPECT_EQ(t.Bands(3).back(), "2");
    // Pages before the range count down from its first one: page 3 prints 1, so page 1 prints -1.
    EXPECT_EQ(t.Bands(0).back(), "-1");
}

// Setters pull a value into its range instead of refusing it: columns 1 to 3, margins 0 to 100,
// page numbers from 1 up to 999999.
TEST(StringsPrinter, Clamps) {
    TStringsPrinter p;
    EXPECT_EQ(p.FirstLineNumber(), 1);
    EXPECT_EQ(p.FirstPageNumber(), 1);
    EXPECT_EQ(p.ColumnCount(), 1);
    EXPECT_EQ(p.LastPage(), 999999);
    p.SetColumnCount(0);
    EXPECT_EQ(p.ColumnCount(), 1);
    p.SetColumnCount(5);
    EXPECT_EQ(p.ColumnCount(), 3);
    p.SetMarginLeft(150);
    EXPECT_EQ(p.MarginLeft(), 100);
    p.SetMarginTop(-5);
    EXPECT_EQ(p.MarginTop(), 0);
    p.SetColumnSpace(999);
    EXPECT_EQ(p.ColumnSpace(), 100);
    p.SetFirstPageNumber(0);
    EXPECT_EQ(p.FirstPageNumber(), 1);
    p.SetStartPage(1234567);
    EXPECT_EQ(p.StartPage(), 999999);
    p.SetLastLine(-1);
    EXPECT_EQ(p.LastLine(), 1);
    TStringsPrinter q;
    // Assign carries the values over as they stand after clamping: 150 arrives as 100.
    q.Assign(p);
    EXPECT_EQ(q.MarginLeft(), 100);
    EXPECT_EQ(q.StartPage(), 999999);
    EXPECT_EQ(q.ColumnCount(), 3);
}

TEST(StringsPrinter, Keywords) {
    TStringsPrinter p;
    p.Today = [] { return std::array<int, 3>{2024, 3, 9}; };
    p.TimeText = [] { return std::string("9:05:07"); };
    p.SetFileName("/home/u/doc/memo.txt");
    p.SetCurrentPage(3);
    // A doubled percent sign gives one. An unknown letter loses its percent sign and stays, and a
    // percent sign at the very end is kept. Month and day are not padded with zeros. The template
    // is read as code page 932 and the result is UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"[%F]", "[memo.txt]"}, {"%f", "/home/u/doc/memo.txt"},      {"- %p -", "- 3 -"},
        {"100%%", "100%"},      {"%y/%m/%d %t", "2024/3/9 9:05:07"}, {"50%", "50%"},
        {"%x%", "x%"},          {"\x95\xb6\x8f\x91 %p", "文書 3"},   {"", ""},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(p.ExpandHeaderText(text), want) << text;
    // Without a slash the whole name is the file name. It is already UTF-8 and must come through
    // byte for byte, not converted like the text around it.
    p.SetFileName("noslash \xe2\x98\x83.txt");
    EXPECT_EQ(p.ExpandHeaderText("%F"), "noslash \xe2\x98\x83.txt");
}

TEST(StringsPrinter, MillimetresToPixels) {
    // 600 dots an inch times 15 mm over 25.4 is 354.3, which gives 354 whole pixels.
    EXPECT_EQ(TStringsPrinter::MmToPixels(600, 15), 354);
    EXPECT_EQ(TStringsPrinter::MmToPixels(1200, 210), 9921);
    EXPECT_EQ(TStringsPrinter::MmToPixels(254, 3), 30);
}

TEST(PaperTable, TellingRows) {
    // Width and height in whole millimetres by paper number, for example 9 for A4. The numbers 0
    // and 69 have no size and give 0 by 0, while 68 still has an entry.
    const std::pair<int, std::pair<int, int>> rows[] = {
        {8, {297, 420}},  {9, {210, 297}},  {11, {148, 210}}, {12, {250, 354}},
        {13, {182, 257}}, {1, {216, 279}},  {43, {100, 148}}, {27, {110, 220}},
        {66, {420, 594}}, {24, {100, 100}}, {0, {0, 0}},      {69, {0, 0}},
    };
    for (const auto& [n, size] : rows)
        EXPECT_EQ(PaperSize(n), size) << n;
    EXPECT_STREQ(PaperEntry(68)->Name, "DMPAPER_A3_EXTRA_TRANSVERSE");
}

// Random documents and geometries: the layout ends, every row stays inside its column (or is one
// character), every item inside the page, and the rows give back every byte in order.
TEST(Pagination, RandomDocumentsStayInsideTheirColumns) {
    std::mt19937 rng(4242);
    for (int n = 0; n < 300; ++n) {
        TLayout t;
        t.metrics.PageWidth = 200 + int(rng() % 2000);
        t.metrics.PageHeight = 200 + int(rng() % 2000);
        t.metrics.LineHeight = 1 + int(rng() % 60);
        t.metrics.AverageCharWidth = 1 + int(rng() % 30);
        // Half-width characters of 1 to 20.5 pixels in half steps, so that text widths are often
        // not whole pixels.
        t.measure.Half = 1 + double(rng() % 40) / 2;
        // Margins from -5 to 114 go past both ends of the allowed 0 to 100, so the clamps take
        // part too, as they do with 0 to 4 columns below.
        t.p.SetMarginLeft(int(rng() % 120) - 5);
        t.p.SetMarginRight(int(rng() % 120) - 5);
        t.p.SetMarginTop(int(rng() % 120) - 5);
        t.p.SetMarginBottom(int(rng() % 120) - 5);
        t.p.SetMarginLine(int(rng() % 10));
        t.p.SetColumnCount(int(rng() % 5));
        t.p.SetColumnSpace(int(rng() % 20));
        t.p.SetLineNumber(rng() % 2);
        t.p.SetHeader("h%");
        t.p.SetHeaderAlign(THeaderAlign(rng() % 4));
        t.p.SetFooter("%p");
        t.p.SetFooterAlign(THeaderAlign(rng() % 4));
        for (int l = int(rng() % 60); l > 0; --l) {
            std::string line(rng() % 200, '\0');
            for (char& c : line)
                c = char(rng() % 3 == 0 ? ' ' : rng() % 256);
            t.lines.push_back(line);
        }
        const TLayoutResult r = t.Run();
        // Some of these geometries leave no room, which is a valid result as long as no page was
        // made.
        if (r == TLayoutResult::NoRoom) {
            EXPECT_EQ(t.pages.Count(), 0);
            continue;
        }
        ASSERT_EQ(r, TLayoutResult::Done);
        // One string for each input line, filled up again from its rows. An empty line adds
        // nothing and so matches its empty string.
        std::vector<std::string> joined(t.lines.size());
        for (int pg = 0; pg < t.pages.Count(); ++pg)
            for (const TDrawItem& it : t.pages.Pages(pg).Items) {
                ASSERT_GE(it.X, 0) << n;
                ASSERT_GE(it.Y, 0) << n;
                ASSERT_LE(it.X + it.W, t.metrics.PageWidth) << n;
                if (it.Kind == TDrawItem::Band) {
                    ASSERT_LE(it.Y + it.H, t.metrics.PageHeight) << n;
                }
                if (it.Kind != TDrawItem::Row) continue;
                const std::string row = t.Text(it);
                // A row may be wider than its column only if it is a single character, which
                // cannot be cut any further.
                if (TextWidth(t.measure, row) > it.W) {
                    ASSERT_EQ(cp932::CharLenAt(row, 0), row.size()) << n;
                }
                // Appending in page and item order means that a lost, repeated or misplaced row
                // shows up in the comparison below.
                joined[it.Value] += row;
            }
        EXPECT_EQ(joined, t.lines) << n;
    }
}

} // namespace kolm::print::test
