// The print preview: one recorded page at a time, at actual size or fitted to the window's width or
// height, with page buttons and a print button.
#pragma once

#include <print/layout/PageList.h>

#include <QDialog>

class QLabel;
class QScrollArea;
class QToolButton;

namespace kolm::print {

class TQtStringsPrinter;

class TFormStrPreview : public QDialog {
    Q_OBJECT

public:
    TFormStrPreview(TQtStringsPrinter& printer, const TMetaFileList& pages, QWidget* owner);

    void ShowPage(int n);
    void DrawPage(int mode);
    void CenterImage();

    int PageIndex() const { return FPageIndex; }
    int ZoomMode() const { return FZoomMode; }
    QString PanelText() const;
    QSize ImageSize() const;
    // The page image as shown (tests and screenshots).
    QPixmap Image() const;
    // Set when the print button printed the document.
    bool Printed() const { return FPrinted; }

    QToolButton* SpeedButton[10] = {}; // 1 to 9
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* StatusPanel = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void PrintClick();

    TQtStringsPrinter& FPrinter;
    const TMetaFileList& FPages;
    int FPageIndex = 0;
    int FZoomMode = 2;
    int FVScrollWidth = 0;
    int FHScrollHeight = 0;
    bool FPrinted = false;
};

// Opens the preview modally over the printer's PreviewOver window; true when it printed.
bool ShowPreview(TQtStringsPrinter& printer, const TMetaFileList& pages);

} // namespace kolm::print
