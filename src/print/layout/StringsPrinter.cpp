/*
 * Turns lines of text into pages of positioned items and picks the pages a job prints. LayoutPages
 * drives the work: Geometry converts margins and spacings from millimetres to device pixels and
 * sets the column widths, FoldLine splits a line for the column's text width, and the rows fill
 * columns and then pages. Header and footer texts are expanded while their page is current,
 * because the page number comes from FCurrentPage, which LayoutPages sets and advances.
 * ChoosePages repeats the numbering formula of LayoutPages, so the two must change together.
 */
#include "StringsPrinter.h"

#include <cp932/Convert.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kolm::print {

namespace {

std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

int DecimalDigits(long long v) {
    int n = 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10)
        ++n;
    return n;
}

} // namespace

// Copies field by field, without the setters, since the source's values have been through its own
// clamps. The running page and line counters are left out along with the clock. A new property has
// to be added here by hand.
void TStringsPrinter::Assign(const TStringsPrinter& o) {
    FColumnCount = o.FColumnCount;
    FColumnSpace = o.FColumnSpace;
    FFileName = o.FFileName;
    FFirstLineNumber = o.FFirstLineNumber;
    FFirstPageNumber = o.FFirstPageNumber;
    FFontName = o.FFontName;
    FFontSize = o.FFontSize;
    FFooter = o.FFooter;
    FFooterAlign = o.FFooterAlign;
    FHeader = o.FHeader;
    FHeaderAlign = o.FHeaderAlign;
    FLastLine = o.FLastLine;
    FLastPage = o.FLastPage;
    FLineNumber = o.FLineNumber;
    FLineRangeOption = o.FLineRangeOption;
    FMarginBottom = o.FMarginBottom;
    FMarginLeft = o.FMarginLeft;
    FMarginLine = o.FMarginLine;
    FMarginRight = o.FMarginRight;
    FMarginTop = o.FMarginTop;
    FPageOption = o.FPageOption;
    FRangeOption = o.FRangeOption;
    FStartLine = o.FStartLine;
    FStartPage = o.FStartPage;
}

void TStringsPrinter::SetStoredValues() {
    SetColumnCount(1);
    SetColumnSpace(4);
    SetFirstLineNumber(1);
    SetFirstPageNumber(1);
    SetFontName("ＭＳ ゴシック");
    SetFontSize(11);
    SetFooterAlign(haNone);
    SetHeaderAlign(haNone);
    // Written straight to the field because SetLastLine would raise 0 to 1; FStartLine below is
    // set the same way.
    FLastLine = 0;
    SetLastPage(999999);
    SetLineNumber(false);
    SetLineRangeOption(roWhole);
    SetMarginTop(15);
    SetMarginBottom(15);
    SetMarginLeft(15);
    SetMarginRight(15);
    SetMarginLine(2);
    SetPageOption(poBoth);
    SetRangeOption(roWhole);
    FStartLine = 0;
    SetStartPage(1);
}

// The product is taken in double, so it cannot overflow an int. At 600 dpi, 15 mm is 354.33 and
// gives 354.
int TStringsPrinter::MmToPixels(int dpi, int mm) {
    return int(std::nearbyint(double(dpi) * mm / 25.4));
}

std::string TStringsPrinter::ExpandHeaderText(const std::string& text) const {
    std::string out;
    std::string literal; // code page 932 bytes not yet converted
    // Literal bytes are gathered and converted as a run, because a double-byte character must not
    // be cut in two. Keyword values are added after the conversion, so they are not converted a
    // second time.
    auto flush = [&] {
        out += cp932::ToUtf8(literal);
        literal.clear();
    };
    const std::tm now = Today ? std::tm{} : LocalNow();
    const std::array<int, 3> ymd =
        Today ? Today() : std::array<int, 3>{now.tm_year + 1900, now.tm_mon + 1, now.tm_mday};
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign at the very end has no keyword letter and stays as text. Scanning by
        // bytes works because a trail byte in code page 932 is 0x40 or higher, never '%'.
        if (text[i] != '%' || i + 1 == text.size()) {
            literal += text[i];
            continue;
        }
        const char k = text[++i];
        std::string value;
        switch (k) {
        case 'p':
            value = std::to_string(FCurrentPage);
            break;
        case 'f':
            value = FFileName;
            break;
        case 'F':
            value =
                FFileName.substr(FFileName.rfind('/') == std::string::npos ? 0 : FFileName.rfind('/') + 1);
            break;
        case 'y':
            value = std::to_string(ymd[0]);
            break;
        case 'm':
            value = std::to_string(ymd[1]);
            break;
        case 'd':
            value = std::to_string(ymd[2]);
            break;
        case 't':
            if (TimeText) {
                value = TimeText();
            } else {
                const std::tm t = LocalNow();
                char buf[16];
                std::snprintf(buf, sizeof buf, "%d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
                value = buf;
            }
            break;
        default:
            // An unknown keyword loses its percent sign and keeps the letter, so "%%" prints one
            // "%".
            literal += k;
            continue;
        }
        flush();
        out += value;
    }
    flush();
    return out;
}

TLayoutResult TStringsPrinter::Geometry(const TDeviceMetrics& m, int lineCount, TPageGeometry& g) const {
    const auto px = [&m](int mm) { return MmToPixels(m.Dpi, mm); };
    const TPrinterOffsets& o = m.Offsets;
    TRect a;
    // Margins count from the paper's edge, while coordinates start at the printable area, so the
    // unprintable strip is taken off: a margin of 354 pixels with a strip of 50 starts at 304. A
    // margin narrower than the strip stops at 0.
    a.Left = std::max(0, px(FMarginLeft) - o.Left);
    a.Top = std::max(0, px(FMarginTop) - o.Top);
    a.Right = std::min(m.PageWidth, m.PageWidth + o.Right - px(FMarginRight));
    a.Bottom = std::min(m.PageHeight, m.PageHeight + o.Bottom - px(FMarginBottom));
    g.Area = a;
    const int lh = m.LineHeight;
    g.LineHeight = lh;
    const bool header = FHeaderAlign != haNone && !FHeader.empty();
    const bool footer = FFooterAlign != haNone && !FFooter.empty();
    g.Header = {a.Left, a.Top, a.Right, header ? a.Top + 3 * lh / 2 : a.Top};
    g.Footer = {a.Left, footer ? a.Bottom - 3 * lh / 2 : a.Bottom, a.Right, a.Bottom};
    // The widest line number decides the strip: 10 lines from number 95 end at 104, so three
    // digits plus two spare characters make five average widths.
    const long long largest = (long long)FFirstLineNumber - 1 + lineCount;
    g.StripWidth = FLineNumber ? (DecimalDigits(std::max(1LL, largest)) + 2) * m.AverageCharWidth : 0;
    const int space = px(FColumnSpace);
    // Each column has its own number strip, and the gaps lie between columns. With an area of
    // 1000, two columns, a strip of 50 and a space of 20, the text gets (1000 - 50 - 70) / 2 = 440
    // and the step is 510.
    g.TextWidth =
        (a.Right - (a.Left + g.StripWidth) - (space + g.StripWidth) * (FColumnCount - 1)) / FColumnCount;
    g.ColumnStep = space + g.StripWidth + g.TextWidth;
    g.RowGap = px(FMarginLine);
    if (lh < 1 || g.TextWidth < 1 || g.Footer.Top - g.Header.Bottom < lh) return TLayoutResult::NoRoom;
    return TLayoutResult::Done;
}

TLayoutResult TStringsPrinter::LayoutPages(const std::vector<std::string>& lines, TMetaFileList& pages,
                                           const std::string& progressText, const TDeviceMetrics& metrics,
                                           ITextMeasure& measure, ILayoutProgress& progress) {
    pages.Clear();
    pages.SetLines(&lines);
    const int count = int(lines.size());
    const bool limited = FLineRangeOption == roLimited;
    const int laidOut = limited ? std::max(0, std::min(FLastLine, count) - (FStartLine - 1)) : count;
    TPageGeometry g;
    if (Geometry(metrics, laidOut, g) == TLayoutResult::NoRoom) return TLayoutResult::NoRoom;

    // One below the first number, because the loop increments before use. Lines outside the range
    // are skipped before that, so the first line laid out carries FFirstLineNumber.
    FCurrentLine = FFirstLineNumber - 1;
    // With a page range, page FStartPage gets FFirstPageNumber: starting at page 3 with number 1,
    // the pages count -1, 0, 1.
    FCurrentPage = FRangeOption == roWhole ? FFirstPageNumber : FFirstPageNumber - FStartPage + 1;
    progress.ShowProgress(progressText);

    TPage* page = nullptr;
    auto band = [&](const std::string& text, THeaderAlign align, const TRect& r) {
        if (r.Height() <= 0) return;
        TDrawItem it;
        it.Kind = TDrawItem::Band;
        it.Align = std::uint8_t(align);
        it.X = r.Left;
        it.Y = r.Top;
        it.W = r.Width();
        it.H = r.Height();
        // The index is taken before the push, so it points at the text added next.
        it.Value = std::uint32_t(page->Texts.size());
        page->Texts.push_back(ExpandHeaderText(text));
        page->Items.push_back(it);
    };
    // Rows a page holds at most, so each page's items are allocated once.
    const std::size_t perPage =
        std::size_t(
            std::max(1, (g.Footer.Top - g.Header.Bottom) / std::max(1, g.LineHeight + g.RowGap) + 1)) *
            std::size_t(FColumnCount) +
        2;
    pages.SetStripWidth(g.StripWidth);
    auto startPage = [&] {
        page = &pages.AddPage();
        page->Items.reserve(perPage);
        band(FHeader, FHeaderAlign, g.Header);
    };
    auto finishPage = [&] { band(FFooter, FFooterAlign, g.Footer); };

    startPage();
    int column = 1;
    int stripLeft = g.Area.Left;
    int y = g.Header.Bottom;
    bool columnHoldsRow = false;
    std::vector<TRowSpan> rows;
    for (int q = 0; q < count; ++q) {
        // Asked before the range test, so skipped lines also move the progress and can be
        // cancelled. A cancel leaves the pages laid out so far in the list, the last without its
        // footer.
        if (!progress.UpdateProgress(progressText, count - 1, q)) {
            progress.CloseProgress();
            return TLayoutResult::Cancelled;
        }
        if (limited && (q < FStartLine - 1 || q > FLastLine - 1)) continue;
        ++FCurrentLine;
        FoldLine(lines[std::size_t(q)], measure, g.TextWidth, rows);
        for (const TRowSpan& r : rows) {
            // Geometry ensures room for a line but not for its gap. Without columnHoldsRow, a
            // height of 110 with lines of 100 and a gap of 20 would leave the first column empty.
            if (y + g.LineHeight + g.RowGap > g.Footer.Top && columnHoldsRow) {
                if (column < FColumnCount) {
                    ++column;
                    stripLeft += g.ColumnStep;
                } else {
                    // The footer must be expanded before the page number moves on, and the next
                    // header after it.
                    finishPage();
                    ++FCurrentPage;
                    startPage();
                    column = 1;
                    stripLeft = g.Area.Left;
                }
                y = g.Header.Bottom;
                columnHoldsRow = false;
            }
            TDrawItem it;
            it.Y = y;
            it.H = g.LineHeight;
            // Rows folded from one line share its number. Numbers start at 1 or higher, so 0 is
            // free to mean that numbering is off.
            it.Number = FLineNumber ? std::uint32_t(FCurrentLine) : 0;
            it.Kind = TDrawItem::Row;
            it.Align = haLeft;
            it.X = stripLeft + g.StripWidth;
            it.W = g.TextWidth;
            it.Value = std::uint32_t(q);
            it.Offset = r.Offset;
            it.Length = r.Length;
            page->Items.push_back(it);
            y += g.LineHeight + g.RowGap;
            columnHoldsRow = true;
        }
    }
    finishPage();
    progress.CloseProgress();
    return TLayoutResult::Done;
}

std::vector<TChosenPage> TStringsPrinter::ChoosePages(int pageCount) const {
    std::vector<TChosenPage> out;
    for (int i = 0; i < pageCount; ++i) {
        const int n = FRangeOption == roWhole ? i + FFirstPageNumber : i + FFirstPageNumber - FStartPage + 1;
        if (FRangeOption == roLimited && (i + 1 < FStartPage || i + 1 > FLastPage)) continue;
        // Odd and even go by the printed number, not the position: with FFirstPageNumber 2, the
        // first page of a whole document is even.
        if (n < 1 || (FPageOption == poOdd && n % 2 == 0) || (FPageOption == poEven && n % 2 != 0)) continue;
        out.push_back({i, n});
    }
    return out;
}

} // namespace kolm::print
