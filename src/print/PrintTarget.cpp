/*
 * Creates the program's shared printer and lets the print engine draw on it. Geometry changes the
 * printer's margins as well as measuring them, so calling it is not a plain query. A job then runs
 * from Begin, through NewPage between pages, to End.
 */
#include "PrintTarget.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace kolm::print {

QPrinter& CurrentPrinter() {
    // Never freed: it lives as long as the program, past the application object it needs.
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        if (p->outputFormat() != QPrinter::PdfFormat && p->printerName().isEmpty())
            p->setOutputFormat(QPrinter::PdfFormat);
        if (p->outputFormat() == QPrinter::PdfFormat) p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    }();
    return *printer;
}

QString PrinterDisplayName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        return file.isEmpty() ? QStringLiteral("PDF") : QStringLiteral("PDF  ") + file;
    }
    return printer.printerName();
}

QString TPrinterTarget::Name() const {
    return PrinterDisplayName(FPrinter);
}

TTargetGeometry TPrinterTarget::Geometry() {
    QPageLayout layout = FPrinter.pageLayout();
    // In full-page mode the paint rectangle would equal the full one and every offset below would
    // be 0.
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(layout.minimumMargins());
    FPrinter.setPageLayout(layout);
    FPrinter.setFullPage(false);
    const QPageLayout now = FPrinter.pageLayout();
    const int dpi = FPrinter.resolution();
    const QRect paint = now.paintRectPixels(dpi);
    const QRect full = now.fullRectPixels(dpi);
    TTargetGeometry g;
    g.PageWidth = paint.width();
    g.PageHeight = paint.height();
    g.Dpi = dpi;
    // A paint rectangle starting 50 pixels inside the full one gives 50. QRect's right and bottom
    // lie one pixel inside the true edge, but that cancels in the differences below.
    g.Offsets.Left = std::max(0, paint.left() - full.left());
    g.Offsets.Top = std::max(0, paint.top() - full.top());
    g.Offsets.Right = std::max(0, full.right() - paint.right());
    g.Offsets.Bottom = std::max(0, full.bottom() - paint.bottom());
    g.PaperNumber = now.pageSize().windowsId();
    return g;
}

bool TPrinterTarget::Begin(QPainter& painter) {
    // The printer is shared, so a copy count left on it would otherwise multiply this job.
    FPrinter.setCopyCount(1);
    return painter.begin(&FPrinter);
}

bool TPrinterTarget::NewPage() {
    return FPrinter.newPage();
}

void TPrinterTarget::End(QPainter& painter) {
    // Print calls End even when Begin failed, and the painter is then inactive.
    if (painter.isActive()) painter.end();
}

} // namespace kolm::print
