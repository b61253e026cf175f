// The print dialog and the preview on the offscreen platform: jobs and pages on a counting target,
// and the text of PDF output as pdftotext reads it.
#include "PrintQtFakes.h"

#include <print/PrintLines.h>
#include <print/StrPreview.h>
#include <print/StrProgress.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kolm::print::test {

namespace {

// Drives the print dialog through its public controls and handlers, with real layout and painting
// behind it. A test sets the text and settings, builds a TfrmPrint on Host, then clicks or calls a
// handler. It reads the outcome from the recorded messages, the jobs and pages counted, or a hook
// that runs while the progress or preview window is open. The dialog and the fixture share Editor,
// Settings and PreviewPrinted, so a change made between two steps reaches a dialog that is already
// built. A final test without the fixture measures the font alone.
class PrintDialog : public ::testing::Test {
protected:
    TREDaruCore Editor;
    TRecordingBoxes Boxes;
    TCountingTarget Counting;
    TPrintSettings Settings;
    bool PreviewPrinted = false;
    QTemporaryDir Dir;

    // The host holds pointers into the fixture, so a dialog must not outlive the test body.
    // OpenOptions stays unset, which is the state with the options buttons disabled.
    TPrintHost Host(IPrintTarget* target) {
        TPrintHost h;
        h.Editor = &Editor;
        h.Boxes = &Boxes;
        // Reads Settings at each call, so a test may change them after the dialog is built.
        h.ReadSettings = [this] { return Settings; };
        h.FileName = [] { return QStringLiteral("/home/u/doc/memo.txt"); };
        h.PreviewPrinted = &PreviewPrinted;
        h.UnavailableTip = QStringLiteral("not yet");
        h.Target = target;
        return h;
    }
    void Text(const std::string& crlf) { Editor.SetText(crlf); }
    // Rows on a page at the settings of the moment.
    int RowsPerPage() {
        // Borrows a dialog only to load the current settings into the engine, so the page count
        // matches what a later print will lay out.
        TfrmPrint f(Host(&Counting), nullptr);
        f.GetPrintInfo();
        // Far more one-row lines than a page holds, so that page 0 is full and its rows give the
        // capacity.
        const std::vector<std::string> lines(1000, "x");
        TMetaFileList pages(&lines);
        EXPECT_TRUE(f.StringsPrinter1().MakePages(lines, pages, QStringLiteral("t")));
        int rows = 0;
        // A page can hold items of other kinds than Row; the comparison adds 1 for a row and 0 for
        // the rest.
        for (const TDrawItem& it : pages.Pages(0).Items)
            rows += it.Kind == TDrawItem::Row;
        return rows;
    }
    // Each line ends in CRLF, so the document has one more, empty line: Lines(3) prints as four
    // rows.
    static std::string Lines(int n) {
        std::string s;
        for (int i = 1; i <= n; ++i)
            s += "line " + std::to_string(i) + "\r\n";
        return s;
    }
};

} // namespace

TEST_F(PrintDialog, LineListJoinsParagraphsAndExpandsTabs) {
    Editor.SetTabSize(6);
    Text("a\tb\r\nsecond\r\n");
    // With tab size 6 the tab after "a" fills columns 1 to 5 with five spaces. Each paragraph gets
    // a trailing space, and the empty one after the last CRLF becomes " ".
    EXPECT_EQ(BuildLineList(Editor), (std::vector<std::string>{"a     b ", "second ", " "}));
    Text("");
    EXPECT_TRUE(NothingToPrint(Editor));
    // Spaces, tabs and line breaks alone count as nothing to print, while one visible character is
    // enough.
    Text("  \r\n\t\r\n");
    EXPECT_TRUE(NothingToPrint(Editor));
    Text("  x");
    EXPECT_FALSE(NothingToPrint(Editor));
}

TEST_F(PrintDialog, ControlsCarryTheirNamesAndLimits) {
    TfrmPrint f(Host(&Counting), nullptr);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("印刷"));
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("edStartPage"))->maxLength(), 4);
    EXPECT_EQ(f.edLastPage->text(), QStringLiteral("9999"));
    EXPECT_FALSE(f.edStartPage->isEnabled());
    EXPECT_FALSE(f.edStartPage->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(f.spnedCopyNum->maximum(), 999);
    EXPECT_TRUE(f.radWhole->isChecked());
    f.radLimited->click();
    EXPECT_TRUE(f.edStartPage->isEnabled());
    EXPECT_TRUE(f.edLastPage->isEnabled());
    f.radWhole->click();
    EXPECT_FALSE(f.edLastPage->isEnabled());
    // No options dialog yet: its two buttons wait.
    EXPECT_FALSE(f.btnFont->isEnabled());
    // The tip comes from UnavailableTip in Host.
    EXPECT_EQ(f.btnDetail->toolTip(), QStringLiteral("not yet"));
    for (const char* name : {"lblPrinterName", "btnSetPrinter", "radWhole", "radLimited", "grpPageOption",
                             "spnedCopyNum", "btnFont", "btnDetail", "btnPreview", "btnPrint", "btnCancel"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(PrintDialog, OptionsHookOpensThePageAndTheNextPrintReadsIt) {
    // The hook is set before the dialog is built, since the constructor already decides whether
    // the buttons are enabled.
    TPrintHost h = Host(&Counting);
    std::vector<TOptionsPage> opened;
    h.OpenOptions = [&](QWidget*, TOptionsPage page) {
        opened.push_back(page);
        Settings.LineNumber = true;
    };
    TfrmPrint f(h, nullptr);
    ASSERT_TRUE(f.btnFont->isEnabled());
    f.btnFont->click();
    f.btnDetail->click();
    EXPECT_EQ(opened, (std::vector<TOptionsPage>{TOptionsPage::Font, TOptionsPage::Print}));
    Text("x\r\n");
    // Settings changed inside the hook, after construction; GetPrintInfo has to read them again
    // for the engine to see the line numbers.
    f.GetPrintInfo();
    EXPECT_TRUE(f.StringsPrinter1().LineNumber());
}

TEST_F(PrintDialog, SettingsReachTheEngine) {
    Settings.TopMargin = 999;
    Settings.LeftMargin = -5;
    Settings.HeaderAlign = 7;
    Settings.FooterAlign = 1;
    Settings.PrintSize = 20;
    TfrmPrint f(Host(&Counting), nullptr);
    f.GetPrintInfo();
    const TQtStringsPrinter& p = f.StringsPrinter1();
    // Margins are clamped to 0 to 100: 999 becomes 100 and -5 becomes 0.
    EXPECT_EQ(p.MarginTop(), 100);
    EXPECT_EQ(p.MarginLeft(), 0);
    EXPECT_EQ(p.HeaderAlign(), haNone); // 7 leaves it as it was
    EXPECT_EQ(p.FooterAlign(), haLeft);
    EXPECT_EQ(p.FontSize(), 20);
    EXPECT_EQ(p.FileName(), "/home/u/doc/memo.txt");
}

TEST_F(PrintDialog, CopiesAreJobsAndRangesChoosePages) {
    // The empty last line makes up for the -1: with 60 rows a page, 299 lines and one empty give
    // 300 rows, exactly five pages.
    Text(Lines(RowsPerPage() * 5 - 1)); // 5 pages with the last line
    // Parity is the button id in grpPageOptionItems: 0 takes both, 1 odd, 2 even. Pages holds one
    // count per job, so "2 to 3 odd" leaves page 3 alone, and "even" leaves pages 2 and 4 of five.
    struct {
        const char* name;
        bool limited;
        const char* start;
        const char* last;
        int parity;
        int copies;
        std::vector<int> pages;
    } cases[] = {
        {"three copies", false, "1", "9999", 0, 3, {5, 5, 5}},
        {"2 to 3 odd", true, "2", "3", 1, 1, {1}},
        {"2 to 3 both", true, "2", "3", 0, 1, {2}},
        {"even", false, "1", "9999", 2, 1, {2}},
    };
    for (const auto& c : cases) {
        // The counts add up over jobs, so each case starts from a fresh target.
        Counting = TCountingTarget();
        TfrmPrint f(Host(&Counting), nullptr);
        (c.limited ? f.radLimited : f.radWhole)->click();
        f.edStartPage->setText(QString::fromLatin1(c.start));
        f.edLastPage->setText(QString::fromLatin1(c.last));
        f.grpPageOptionItems->button(c.parity)->click();
        f.spnedCopyNum->setValue(c.copies);
        EXPECT_TRUE(f.btnPrintClick()) << c.name;
        EXPECT_EQ(Counting.PagesPerJob, c.pages) << c.name;
    }
}

TEST_F(PrintDialog, NothingToPrintAndNoPagesPrintNothing) {
    Text("  \r\n\r\n ");
    {
        TfrmPrint f(Host(&Counting), nullptr);
        EXPECT_FALSE(f.btnPrintClick());
        EXPECT_EQ(Boxes.Messages.back(), TfrmPrint::NothingText());
    }
    Text(Lines(10));
    // The first range starts past the end of this short document, the second runs backwards; both
    // select no page.
    for (auto [start, last] : {std::pair{"5", "9"}, std::pair{"3", "2"}}) {
        TfrmPrint f(Host(&Counting), nullptr);
        f.radLimited->click();
        f.edStartPage->setText(QString::fromLatin1(start));
        f.edLastPage->setText(QString::fromLatin1(last));
        EXPECT_FALSE(f.btnPrintClick());
        EXPECT_EQ(Boxes.Messages.back(), TQtStringsPrinter::NoPagesText());
    }
    TfrmPrint f(Host(&Counting), nullptr);
    f.radLimited->click();
    f.edStartPage->setText(QStringLiteral("x1"));
    EXPECT_FALSE(f.btnPrintClick());
    EXPECT_EQ(Boxes.Messages.back(), TfrmPrint::NotNumberText());
    // Checked after all the refusals above, so none of them may have begun a job.
    EXPECT_EQ(Counting.Jobs, 0);
}

TEST_F(PrintDialog, NoRoomAndRefusedJobsAreReported) {
    Text(Lines(3));
    // The margins take 200 mm of the 297 mm sheet, and not one row of size 400 fits in the 97 mm
    // left.
    Settings.TopMargin = Settings.BottomMargin = 100;
    Settings.PrintSize = 400;
    {
        TfrmPrint f(Host(&Counting), nullptr);
        EXPECT_FALSE(f.btnPrintClick());
        EXPECT_EQ(Boxes.Messages.back(), TQtStringsPrinter::NoRoomText());
    }
    // Back to the defaults, so that the next failure comes from the target and not from the
    // layout.
    Settings = TPrintSettings();
    Counting.RefuseBegin = true;
    TfrmPrint f(Host(&Counting), nullptr);
    f.spnedCopyNum->setValue(3);
    EXPECT_FALSE(f.btnPrintClick());
    // The "error: " prefix is added by the recording boxes; the last line of the message is the
    // target's Name().
    EXPECT_EQ(Boxes.Messages.back(), QStringLiteral("error: 印刷できませんでした。\nCounting"));
    EXPECT_EQ(std::count_if(Boxes.Messages.begin(), Boxes.Messages.end(),
                            [](const QString& m) { return m.startsWith(QStringLiteral("error")); }),
              1); // the remaining copies are not tried
}

TEST_F(PrintDialog, CancelInTheProgressEndsTheRemainingCopies) {
    Text(Lines(2000));
    TfrmPrint f(Host(&Counting), nullptr);
    f.spnedCopyNum->setValue(3);
    int shown = 0;
    // Runs while the progress window is up, and presses Cancel from inside the layout.
    f.StringsPrinter1().OnProgress = [&](TFormStrProgress& w) {
        ++shown;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), TFormStrProgress::CaptionText());
        EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
        w.Button1->click();
    };
    EXPECT_FALSE(f.btnPrintClick());
    // Cancel arrives before the target's Begin, so not even the first copy counts as a job.
    EXPECT_EQ(Counting.Jobs, 0);
    // A second showing would mean that the next copy had started after the cancel.
    EXPECT_EQ(shown, 1);
}

TEST_F(PrintDialog, BoxChecksRunWhenTheFocusMovesInsideTheDialog) {
    TfrmPrint f(Host(&Counting), nullptr);
    f.show();
    // Qt gives the keyboard focus only within an active window, so without this the setFocus calls
    // below would not trigger the checks.
    QApplication::setActiveWindow(&f);
    f.radLimited->click();
    f.edStartPage->setFocus();
    f.edStartPage->clear();
    f.spnedCopyNum->setFocus();
    ASSERT_FALSE(Boxes.Messages.empty());
    EXPECT_EQ(Boxes.Messages.back(), TfrmPrint::StartEmptyText());
    // A failed check also takes the focus back to the box at fault.
    EXPECT_EQ(QApplication::focusWidget(), f.edStartPage);
    // Cancel never checks.
    Boxes.Messages.clear();
    f.btnCancel->setFocus();
    EXPECT_TRUE(Boxes.Messages.empty());
    f.edLastPage->setFocus();
    f.edLastPage->setText(QStringLiteral("1a"));
    f.btnPrint->setFocus();
    ASSERT_FALSE(Boxes.Messages.empty());
    EXPECT_EQ(Boxes.Messages.back(), TfrmPrint::NotNumberText());
    f.edLastPage->setText(QStringLiteral("12"));
    f.btnPreview->setFocus();
    // The start box is still empty here, yet no second message came: a move checks only the box
    // that loses the focus.
    EXPECT_EQ(Boxes.Messages.size(), 1u);
}

TEST_F(PrintDialog, PreviewPagesButtonsAndSizes) {
    // Eleven full pages, one more line and the empty last one put two rows on page 12.
    Text(Lines(RowsPerPage() * 11 + 1)); // 12 pages with the last line
    TfrmPrint f(Host(&Counting), nullptr);
    bool checked = false;
    // The hook gets the open preview and has to end it, here with the last click, before
    // btnPreviewClick can return.
    f.StringsPrinter1().OnPreviewShown = [&](TFormStrPreview& p) {
        checked = true;
        // Both numbers are padded to three places.
        EXPECT_EQ(p.PanelText(), QStringLiteral("  1 /  12"));
        EXPECT_FALSE(p.SpeedButton[1]->isEnabled());
        EXPECT_FALSE(p.SpeedButton[2]->isEnabled());
        EXPECT_TRUE(p.SpeedButton[3]->isEnabled());
        EXPECT_EQ(p.windowTitle(), QStringLiteral("印刷プレビュー　<</home/u/doc/memo.txt>>"));
        p.SpeedButton[4]->click();
        EXPECT_EQ(p.PanelText(), QStringLiteral(" 12 /  12"));
        EXPECT_FALSE(p.SpeedButton[3]->isEnabled());
        p.SpeedButton[2]->click();
        // PageIndex counts from 0, so one step back from page 12 gives 10.
        EXPECT_EQ(p.PageIndex(), 10);
        p.resize(640, 500);
        // Lets the pending layout of the resized window finish first, so that it does not undo the
        // size given to the scroll box by hand.
        QApplication::processEvents();
        p.ScrollBox1->resize(600, 400);
        p.SpeedButton[6]->click();
        const int bar = p.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, p.ScrollBox1);
        // Fitted to the width, an A4 page is taller than the 400 pixel box, so the width of the
        // vertical scroll bar is taken off.
        EXPECT_EQ(p.ImageSize().width(), 600 - bar);
        p.SpeedButton[7]->click(); // actual size: A4 at 600 dpi on a 96 dpi screen
        // 210 mm / 25.4 * 96 = 793.7, rounded to 794.
        EXPECT_EQ(p.ImageSize().width(), 794);
        p.ScrollBox1->resize(1, 1);
        p.SpeedButton[5]->click();
        // A page one pixel high would be 0.7 wide; the size never drops to 0.
        EXPECT_EQ(p.ImageSize(), QSize(1, 1));
        p.SpeedButton[8]->click();
    };
    f.btnPreviewClick();
    // Without this the test would pass with none of the checks in the hook run, had the preview
    // not opened.
    EXPECT_TRUE(checked);
    EXPECT_EQ(Counting.Jobs, 0);
}

TEST_F(PrintDialog, PrintFromThePreviewClosesBoth) {
    Text(Lines(5));
    TfrmPrint f(Host(&Counting), nullptr);
    // Button 9 prints from within the preview, through the same target as the dialog.
    f.StringsPrinter1().OnPreviewShown = [&](TFormStrPreview& p) { p.SpeedButton[9]->click(); };
    f.btnPreviewClick();
    EXPECT_EQ(Counting.Jobs, 1);
    EXPECT_FALSE(PreviewPrinted); // cleared by the dialog, which closed
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // A failed print leaves the preview open and the flag clear.
    Counting.RefuseBegin = true;
    TfrmPrint g(Host(&Counting), nullptr);
    bool stillOpen = false;
    g.StringsPrinter1().OnPreviewShown = [&](TFormStrPreview& p) {
        p.SpeedButton[9]->click();
        // Read inside the hook, because the preview is gone once btnPreviewClick returns.
        stillOpen = p.isVisible() && !PreviewPrinted;
        p.reject();
    };
    g.btnPreviewClick();
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(g.result(), QDialog::Accepted);
}

TEST_F(PrintDialog, BlankDocumentPreviewsOnePage) {
    // The same kind of text that btnPrintClick refuses still gets a preview, of one page.
    Text("  \r\n\r\n");
    TfrmPrint f(Host(&Counting), nullptr);
    QString panel;
    f.StringsPrinter1().OnPreviewShown = [&](TFormStrPreview& p) {
        panel = p.PanelText();
        p.reject();
    };
    f.btnPreviewClick();
    EXPECT_EQ(panel, QStringLiteral("  1 /   1"));
}

} // namespace kolm::print::test

namespace kolm::print::test {

TEST(PrintFont, MeasuresInPrinterPixels) {
    TPrintFont f;
    f.Build("ＭＳ ゴシック", 11, 1200);
    // An 11 point cell at 1200 dpi is 11 * 1200 / 72 = 183.3 pixels, taken as 183. Half of it
    // stays a fraction, so two half-width characters fill exactly one full cell.
    EXPECT_DOUBLE_EQ(f.Advance('a'), 91.5);
    EXPECT_DOUBLE_EQ(f.Advance(0x82a0), 183.0); // あ
    EXPECT_DOUBLE_EQ(f.Advance(0x01), 91.5);    // a control byte keeps a half-width cell
    EXPECT_GT(f.LineHeight(), 183);
    EXPECT_GT(f.AverageCharWidth(), 0);
}

} // namespace kolm::print::test
