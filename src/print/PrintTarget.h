// Where a print job goes: the program's one current printer, or a test's stand-in. The engine asks
// it for the page geometry before a layout and draws each chosen page between Begin and End.
#pragma once

#include <print/layout/StringsPrinter.h>

#include <QString>

class QPainter;
class QPrinter;

namespace kolm::print {

struct TTargetGeometry {
    int PageWidth = 0; // the printable area in device pixels
    int PageHeight = 0;
    int Dpi = 0;
    TPrinterOffsets Offsets; // the unprintable strips
    int PaperNumber = -1;
};

class IPrintTarget {
public:
    virtual ~IPrintTarget() = default;
    virtual QString Name() const = 0;
    virtual TTargetGeometry Geometry() = 0;
    // Starts a job with the painter on the device; false when the device refuses.
    virtual bool Begin(QPainter& painter) = 0;
    virtual bool NewPage() = 0;
    virtual void End(QPainter& painter) = 0;
};

// The printer the dialog, the engine and the preview share while the program runs: high
// resolution; PDF output when the system has no print queue.
QPrinter& CurrentPrinter();

// A target on a printer: before each layout its margins go to the printer's minimum (0 for PDF),
// and each job prints one copy.
class TPrinterTarget : public IPrintTarget {
public:
    explicit TPrinterTarget(QPrinter& printer) : FPrinter(printer) {}
    QString Name() const override;
    TTargetGeometry Geometry() override;
    bool Begin(QPainter& painter) override;
    bool NewPage() override;
    void End(QPainter& painter) override;
    QPrinter& Printer() { return FPrinter; }

private:
    QPrinter& FPrinter;
};

// The printer's name as the dialog shows it: the queue, or "PDF" and the output file.
QString PrinterDisplayName(const QPrinter& printer);

} // namespace kolm::print
