// The print engine's layout: its properties with their clamps, the page geometry over a device's
// metrics, header and footer keywords, pagination into recorded pages and the choice of the pages
// a job prints. No Qt: the device, the measuring and the progress window come in through
// interfaces (the Qt side is QtStringsPrinter.h).
#pragma once

#include "FoldLine.h"
#include "PageList.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kolm::print {

enum TStringsPrinterPageOption { poBoth, poOdd, poEven };
enum TStringsPrinterRangeOption { roWhole, roLimited };

// The unprintable strips of the paper in printer pixels.
struct TPrinterOffsets {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What the layout needs of the printer and the font, in printer pixels.
struct TDeviceMetrics {
    int PageWidth = 0; // printable area
    int PageHeight = 0;
    int Dpi = 0; // horizontal; serves for vertical distances too
    TPrinterOffsets Offsets;
    int LineHeight = 0;       // LH
    int AverageCharWidth = 0; // CW
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

struct TPageGeometry {
    TRect Area;
    TRect Header; // empty (zero height) at the area top when there is no header
    TRect Footer;
    int StripWidth = 0; // line numbers
    int TextWidth = 0;  // T: one column's text
    int ColumnStep = 0;
    int RowGap = 0;
    int LineHeight = 0;
};

// The progress window as the layout drives it.
class ILayoutProgress {
public:
    virtual ~ILayoutProgress() = default;
    virtual void ShowProgress(const std::string& text) = 0;
    // Returns false when the user cancelled.
    virtual bool UpdateProgress(const std::string& text, int maximum, int position) = 0;
    virtual void CloseProgress() = 0;
};

enum class TLayoutResult { Done, Cancelled, NoRoom };

// A page a job prints: its position in the laid-out document and the number it carries.
struct TChosenPage {
    int Index;
    int Number;
};

class TStringsPrinter {
public:
    TStringsPrinter() = default;
    virtual ~TStringsPrinter() = default;
    // Copies every property (the font by value); the clock stays.
    void Assign(const TStringsPrinter& other);

    // The values of the print dialog's engine.
    void SetStoredValues();

    int ColumnCount() const { return FColumnCount; }
    void SetColumnCount(int v) { Set(FColumnCount, v, 1, 3); }
    int ColumnSpace() const { return FColumnSpace; }
    void SetColumnSpace(int v) { Set(FColumnSpace, v, 0, 100); }
    // UTF-8, as the platform names files.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& v) { FFileName = v; }
    int FirstLineNumber() const { return FFirstLineNumber; }
    void SetFirstLineNumber(int v) { Set(FFirstLineNumber, v, 1, 999999); }
    int FirstPageNumber() const { return FFirstPageNumber; }
    void SetFirstPageNumber(int v) { Set(FFirstPageNumber, v, 1, 999999); }
    // The font's family (UTF-8) and size in points.
    const std::string& FontName() const { return FFontName; }
    void SetFontName(const std::string& v) { FFontName = v; }
    int FontSize() const { return FFontSize; }
    void SetFontSize(int v) { FFontSize = v; }
    // Code page 932 bytes with keywords.
    const std::string& Footer() const { return FFooter; }
    void SetFooter(const std::string& v) { FFooter = v; }
    THeaderAlign FooterAlign() const { return FFooterAlign; }
    void SetFooterAlign(THeaderAlign v) { FFooterAlign = v; }
    const std::string& Header() const { return FHeader; }
    void SetHeader(const std::string& v) { FHeader = v; }
    THeaderAlign HeaderAlign() const { return FHeaderAlign; }
    void SetHeaderAlign(THeaderAlign v) { FHeaderAlign = v; }
    int LastLine() const { return FLastLine; }
    void SetLastLine(int v) { Set(FLastLine, v, 1, 999999); }
    int LastPage() const { return FLastPage; }
    void SetLastPage(int v) { Set(FLastPage, v, 1, 999999); }
    bool LineNumber() const { return FLineNumber; }
    void SetLineNumber(bool v) { FLineNumber = v; }
    TStringsPrinterRangeOption LineRangeOption() const { return FLineRangeOption; }
    void SetLineRangeOption(TStringsPrinterRangeOption v) { FLineRangeOption = v; }
    int MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int v) { Set(FMarginBottom, v, 0, 100); }
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int v) { Set(FMarginLeft, v, 0, 100); }
    int MarginLine() const { return FMarginLine; }
    void SetMarginLine(int v) { Set(FMarginLine, v, 0, 100); }
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int v) { Set(FMarginRight, v, 0, 100); }
    int MarginTop() const { return FMarginTop; }
    void SetMarginTop(int v) { Set(FMarginTop, v, 0, 100); }
    TStringsPrinterPageOption PageOption() const { return FPageOption; }
    void SetPageOption(TStringsPrinterPageOption v) { FPageOption = v; }
    TStringsPrinterRangeOption RangeOption() const { return FRangeOption; }
    void SetRangeOption(TStringsPrinterRangeOption v) { FRangeOption = v; }
    int StartLine() const { return FStartLine; }
    void SetStartLine(int v) { Set(FStartLine, v, 1, 999999); }
    int StartPage() const { return FStartPage; }
    void SetStartPage(int v) { Set(FStartPage, v, 1, 999999); }

    // Round(dpi * mm / 25.4), ties to even.
    static int MmToPixels(int dpi, int mm);

    // Header and footer keywords, for the page being laid out; UTF-8 (file names may hold characters
    // code page 932 has not).
    std::string ExpandHeaderText(const std::string& text) const;
    int CurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(int v) { FCurrentPage = v; }

    // The geometry for lineCount lines passed in; NoRoom leaves it partly filled.
    TLayoutResult Geometry(const TDeviceMetrics& m, int lineCount, TPageGeometry& g) const;
    // Lays the lines out into pages (the list's lines are set to lines).
    TLayoutResult LayoutPages(const std::vector<std::string>& lines, TMetaFileList& pages,
                              const std::string& progressText, const TDeviceMetrics& metrics,
                              ITextMeasure& measure, ILayoutProgress& progress);
    // The pages a job prints, in order, of a document of pageCount pages.
    std::vector<TChosenPage> ChoosePages(int pageCount) const;

    // The clock of the keywords: today's year, month and day, and the time as the locale writes it
    // (UTF-8). The defaults read the system clock.
    std::function<std::array<int, 3>()> Today;
    std::function<std::string()> TimeText;

private:
    static void Set(int& field, int v, int lo, int hi) {
        if (v != field) field = v < lo ? lo : v > hi ? hi : v;
    }

    int FColumnCount = 1;
    int FColumnSpace = 4;
    std::string FFileName;
    int FFirstLineNumber = 1;
    int FFirstPageNumber = 1;
    std::string FFontName;
    int FFontSize = 11;
    std::string FFooter;
    THeaderAlign FFooterAlign = haNone;
    std::string FHeader;
    THeaderAlign FHeaderAlign = haNone;
    int FLastLine = 0;
    int FLastPage = 999999;
    bool FLineNumber = false;
    TStringsPrinterRangeOption FLineRangeOption = roWhole;
    int FMarginBottom = 0;
    int FMarginLeft = 0;
    int FMarginLine = 0;
    int FMarginRight = 0;
    int FMarginTop = 0;
    TStringsPrinterPageOption FPageOption = poBoth;
    TStringsPrinterRangeOption FRangeOption = roWhole;
    int FStartLine = 0;
    int FStartPage = 0;

    int FCurrentPage = 0;
    int FCurrentLine = 0;
};

} // namespace kolm::print
