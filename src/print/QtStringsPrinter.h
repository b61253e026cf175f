// The print engine on Qt: lays the lines out with the printing font of the current target, shows
// the progress window, prints the chosen pages as one job or opens the preview on them.
#pragma once

#include "PrintFont.h"
#include "PrintTarget.h"

#include <print/layout/PaperTable.h>
#include <print/layout/StringsPrinter.h>

#include <QString>

#include <functional>

class QWidget;

namespace kolm {
class IMessageBoxes;
}

namespace kolm::print {

class TStrProgressOwner;

// The paper of the current target.
class TStringsPrinterInfo {
public:
    explicit TStringsPrinterInfo(IPrintTarget*& target) : FTarget(target) {}
    QString GetPrinterName() const { return FTarget->Name(); }
    int GetPaperNumber() const { return FTarget->Geometry().PaperNumber; }
    // Portrait millimetres from the paper table; (0, 0) for an unknown paper.
    std::pair<int, int> GetPaperSize() const { return PaperSize(GetPaperNumber()); }

private:
    IPrintTarget*& FTarget;
};

class TQtStringsPrinter : public TStringsPrinter {
public:
    // target nullptr: the current printer. Boxes answer the failure messages.
    TQtStringsPrinter(QWidget* owner, IMessageBoxes& boxes, IPrintTarget* target = nullptr);

    static QString NoRoomText() {
        return QStringLiteral("用紙に本文を印刷する余地がありません。余白と文字の大きさを確かめてください。");
    }
    static QString NoPagesText() { return QStringLiteral("指定した範囲に印刷するページがありません。"); }
    static QString PrintFailedText() { return QStringLiteral("印刷できませんでした。"); }

    // Lays out and prints the chosen pages as one job; false when cancelled, refused or empty.
    bool Print(const std::vector<std::string>& lines);
    // Lays out and shows the preview; false when cancelled.
    bool Preview(const std::vector<std::string>& lines);
    bool MakePages(const std::vector<std::string>& lines, TMetaFileList& pages, const QString& progressText);

    int MmToPixels(int mm) const { return TStringsPrinter::MmToPixels(FGeometry.Dpi, mm); }
    double ScreenPrinterRatio() const;
    // The unprintable strips of the target's paper (the printable area's distance from each edge).
    TPrinterOffsets GetPrinterOffsets() const { return FGeometry.Offsets; }
    // The printable area of the last layout in printer pixels.
    int PageWidth() const { return FGeometry.PageWidth; }
    int PageHeight() const { return FGeometry.PageHeight; }

    TStringsPrinterInfo& PaperInfo() { return FPaperInfo; }
    IPrintTarget& Target() { return *FTarget; }
    TPrintFont& Font() { return FFont; }
    QWidget* Owner() const { return FOwner; }

    // Set by the print dialog: the preview's print button prints the document through it; true when
    // it printed.
    std::function<bool()> OnPreviewPrint;
    // The window the preview covers (the main window).
    QWidget* PreviewOver = nullptr;
    // Called with the progress window once it is shown and at each refresh (tests cancel here).
    std::function<void(class TFormStrProgress&)> OnProgress;
    // Called with the preview window once it is shown (tests and the end-to-end checks).
    std::function<void(class TFormStrPreview&)> OnPreviewShown;

private:
    QWidget* FOwner;
    IMessageBoxes& FBoxes;
    TPrinterTarget FDefaultTarget;
    IPrintTarget* FTarget;
    TStringsPrinterInfo FPaperInfo;
    TTargetGeometry FGeometry;
    TPrintFont FFont;
};

} // namespace kolm::print
