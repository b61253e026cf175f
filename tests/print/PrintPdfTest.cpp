// PDF output on A4 as poppler's tools read it: the page count, each page's text and where every
// word stands, and that no ink falls outside the text area and the bands.
#include "PrintQtFakes.h"

#include <cp932/Convert.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace kolm::print::test {

namespace {

// Prints through the dialog into a temporary PDF and checks the file from outside. Print sets the
// text, lays it out and writes the file; the page count, the text and the word boxes then come
// from command line tools run on that file, and one test renders a page to look at its pixels.
// Print must therefore succeed before the other helpers are of use. The last two tests set up
// their own target, one for an unusual file name and one for the paper geometry.
class PrintPdf : public ::testing::Test {
protected:
    TREDaruCore Editor;
    TRecordingBoxes Boxes;
    TPrintSettings Settings;
    QTemporaryDir Dir;
    // Initialised from Dir, so it has to stay declared after it.
    QString Pdf = Dir.filePath(QStringLiteral("out.pdf"));

    void SetUp() override {
        // A skip in SetUp keeps the test body from running.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed";
    }
    bool Print(const std::string& crlf) {
        Editor.SetText(crlf);
        // Lives only for this call, so the printer is gone and the file complete when the tools
        // open it. It is declared before the dialog because the host points at its Target.
        TPdfTarget pdf(Pdf);
        TPrintHost h;
        h.Editor = &Editor;
        h.Boxes = &Boxes;
        h.ReadSettings = [this] { return Settings; };
        h.FileName = [] { return QStringLiteral("/home/u/doc/memo.txt"); };
        h.Target = &pdf.Target;
        TfrmPrint f(h, nullptr);
        return f.btnPrintClick();
    }
    int Pages() {
        const QString info = RunTool(QStringLiteral("pdfinfo"), {Pdf});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        // Output without a page count, as when the tool could not run, gives -1 and fails the
        // comparisons.
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QStringList PageText(int page) {
        const QString n = QString::number(page);
        // -f and -l with the same number pick one page, -layout keeps the horizontal position as
        // spaces, and the final "-" sends the text to standard output.
        return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                     QStringLiteral("-l"), n, Pdf, QStringLiteral("-")})
            .split(QLatin1Char('\n'));
    }
};

std::string Document(int lines) {
    std::string s;
    for (int i = 1; i <= lines; ++i)
        s += "row " + std::to_string(i) + " \x93\xfa\x96\x7b\x8c\xea" + "\r\n"; // 日本語
    return s;
}

} // namespace

TEST_F(PrintPdf, PagesCarryHeaderFooterLineNumbersAndJapanese) {
    Settings.LineNumber = true;
    ASSERT_TRUE(Print(Document(100)));
    const int pages = Pages();
    // The second page is read below, so a document that fits on one page would prove nothing.
    ASSERT_GE(pages, 2);
    const QStringList first = PageText(1);
    const QStringList second = PageText(2);
    ASSERT_FALSE(first.isEmpty());
    // The header at the right edge of the text area, the footer centred.
    EXPECT_TRUE(first[0].trimmed() == QStringLiteral("[memo.txt]")) << first[0].toStdString();
    // The header starts further right than the whole next line reaches; the spaces kept by -layout
    // make the two comparable.
    EXPECT_GT(first[0].indexOf(QStringLiteral("[memo.txt]")), first[1].size());
    // MultilineOption lets ^ and $ match at each line of the joined text, so the number has to
    // stand at the very left.
    const QRegularExpression firstRow(QStringLiteral("^1:\\s*row 1 日本語$"),
                                      QRegularExpression::MultilineOption);
    EXPECT_TRUE(first.join(QLatin1Char('\n')).contains(firstRow));
    // The header ends at the right margin.
    const QString bbox = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                  QStringLiteral("-l"), QStringLiteral("1"), Pdf, QStringLiteral("-")});
    const QRegularExpressionMatch header =
        QRegularExpression(QStringLiteral("xMax=\"([\\d.]+)\"[^>]*>\\[memo.txt\\]</word>")).match(bbox);
    ASSERT_TRUE(header.hasMatch());
    // The sheet is 210 mm wide with a default margin of 15 mm: 195 mm * 72 / 25.4 = 552.8 points.
    EXPECT_NEAR(header.captured(1).toDouble(), (210 - 15) * 72 / 25.4, 3.0);
    EXPECT_TRUE(second.join(QLatin1Char('\n')).contains(QStringLiteral("- 2 -")));
    const QString last = PageText(pages).join(QLatin1Char('\n'));
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("100:\\s*row 100 日本語"))));
    // The empty line after the last CRLF is numbered too.
    EXPECT_TRUE(last.contains(QStringLiteral("101:")));
}

// Every word lies inside the text area or a band, within half a point; page 1 has no ink outside.
TEST_F(PrintPdf, WordsAndInkStayInsideTheArea) {
    Settings.LineNumber = true;
    // Left and right differ, so margins that were swapped would show.
    Settings.LeftMargin = 30;
    Settings.RightMargin = 40;
    std::string doc;
    // 200 letters are too long for one row and force wrapping. The line also carries hiragana, a
    // control byte, and at its end a CP932 lead byte with no second byte, so odd input is measured
    // and drawn as well.
    for (int i = 0; i < 60; ++i)
        doc += std::string(200, char('a' + i % 26)) + " \x82\xa0\x82\xa2\x82\xa4 tail\x01\x82\r\n";
    ASSERT_TRUE(Print(doc));
    const double mm = 72 / 25.4;
    // The text area in points from the top left of the sheet, the coordinates pdftotext uses; top
    // and bottom are the default 15 mm.
    const double left = 30 * mm, right = (210 - 40) * mm, top = 15 * mm, bottom = (297 - 15) * mm;
    const QString bbox =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"));
    int words = 0;
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++words;
        EXPECT_GE(m.captured(1).toDouble(), left - 0.5) << m.captured(0).toStdString();
        EXPECT_LE(m.captured(3).toDouble(), right + 0.5) << m.captured(0).toStdString();
        EXPECT_GE(m.captured(2).toDouble(), top - 0.5) << m.captured(0).toStdString();
        EXPECT_LE(m.captured(4).toDouble(), bottom + 0.5) << m.captured(0).toStdString();
    }
    // If the pattern matched nothing, the loop above would pass without a check.
    EXPECT_GT(words, 100);
    const QString png = Dir.filePath(QStringLiteral("p"));
    // With -singlefile the tool adds no page number to the name, so the image is p.png.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), Pdf, png});
    const QImage img(png + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    // Pixels per millimetre at the 50 dpi asked for above, about 1.97.
    const double px = 50 / 25.4;
    int inkInside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Light grey counts as paper, so faint smoothing at the edge of a glyph is not taken
            // for ink.
            if (qGray(img.pixel(x, y)) > 200) continue;
            // One pixel of slack on each side, as the edges fall between pixels: 30 mm is 59.06.
            const bool inside =
                x >= 30 * px - 1 && x <= (210 - 40) * px + 1 && y >= 15 * px - 1 && y <= (297 - 15) * px + 1;
            // An assertion that stops at the first stray pixel, instead of reporting thousands.
            ASSERT_TRUE(inside) << x << "," << y;
            ++inkInside;
        }
    // A blank image has no ink outside either, so some must be found inside.
    EXPECT_GT(inkInside, 1000);
}

TEST_F(PrintPdf, FileNamesOutsideTheCodePagePrintAsTheyAre) {
    Editor.SetText("x\r\n");
    TPdfTarget pdf(Pdf);
    TPrintHost h;
    h.Editor = &Editor;
    h.Boxes = &Boxes;
    h.FileName = [] { return QStringLiteral("/tmp/☃ memo.txt"); };
    h.Target = &pdf.Target;
    TfrmPrint f(h, nullptr);
    ASSERT_TRUE(f.btnPrintClick());
    // The snowman has no CP932 code, so it survives only if the name reaches the header as
    // Unicode. The folder is left out.
    EXPECT_EQ(PageText(1)[0].trimmed(), QStringLiteral("[☃ memo.txt]"));
}

} // namespace kolm::print::test

namespace kolm::print::test {

TEST(PrintTarget, PdfGeometryIsTheWholeSheet) {
    QTemporaryDir dir;
    TPdfTarget pdf(dir.filePath(QStringLiteral("g.pdf")));
    // Margins set on the printer must not shrink the geometry: the page size below is still the
    // full sheet and the offsets add up to 0.
    pdf.Printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    const TTargetGeometry g = pdf.Target.Geometry();
    EXPECT_EQ(g.Dpi, 1200);
    // A4 as Qt holds it, 595 x 842 points.
    EXPECT_EQ(g.PageWidth, 9917);
    EXPECT_EQ(g.PageHeight, 14033);
    EXPECT_EQ(g.Offsets.Left + g.Offsets.Top + g.Offsets.Right + g.Offsets.Bottom, 0);
    EXPECT_EQ(g.PaperNumber, 9);
    TRecordingBoxes boxes;
    TQtStringsPrinter p(nullptr, boxes, &pdf.Target);
    // 595 x 842 points are 209.9 x 297.04 mm, given here in whole millimetres.
    EXPECT_EQ(p.PaperInfo().GetPaperSize(), (std::pair{210, 297}));
    EXPECT_EQ(p.PaperInfo().GetPrinterName(),
              QStringLiteral("PDF  ") + dir.filePath(QStringLiteral("g.pdf")));
}

} // namespace kolm::print::test
