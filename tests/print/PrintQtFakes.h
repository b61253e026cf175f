// Stand-ins for the print dialog tests: message boxes that record, a print target that counts jobs
// and pages (A4 at 600 dpi, drawn into a small image), and PDF output through a real QPrinter.
#pragma once

#include <print/PrintSub.h>
#include <print/PrintTarget.h>

#include <editor/core/REDaruCore.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

namespace kolm::print::test {

// Lets the real dialog run without a user or a printer. The boxes store each text shown and answer
// every question with a refusal, the counting target accepts painting and keeps only numbers, and
// the PDF target writes a real file that RunTool's programs can read back. A job on the counting
// target runs Begin, NewPage for each further page, then End.
struct TRecordingBoxes : IMessageBoxes {
    std::vector<QString> Messages;
    int Beeps = 0;
    void Beep() override { ++Beeps; }
    TAnswer AskYesNoCancel(QWidget*, const QString& t) override {
        Messages.push_back(t);
        return TAnswer::Cancel;
    }
    bool AskYesNo(QWidget*, const QString& t) override {
        Messages.push_back(t);
        return false;
    }
    void Information(QWidget*, const QString& t, const QString& = QString()) override {
        Messages.push_back(t);
    }
    bool AskOkCancel(QWidget*, const QString& t) override {
        Messages.push_back(t);
        return false;
    }
    void Warning(QWidget*, const QString& t) override { Messages.push_back(t); }
    std::optional<QString> Input(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    // The prefix tells errors from the other messages in the one list.
    void Error(QWidget*, const QString& t) override { Messages.push_back(QStringLiteral("error: ") + t); }
};

struct TCountingTarget : IPrintTarget {
    int Jobs = 0;
    std::vector<int> PagesPerJob;
    bool RefuseBegin = false;
    int Dpi = 600;
    // Only something for the painter to draw on; the layout goes by Geometry, so the small size
    // does not affect the page count.
    QImage Image{64, 64, QImage::Format_RGB32};

    QString Name() const override { return QStringLiteral("Counting"); }
    TTargetGeometry Geometry() override {
        TTargetGeometry g;
        g.Dpi = Dpi;
        g.PageWidth = TStringsPrinter::MmToPixels(Dpi, 210);
        g.PageHeight = TStringsPrinter::MmToPixels(Dpi, 297);
        g.PaperNumber = 9;
        return g;
    }
    bool Begin(QPainter& p) override {
        // Refuses before counting, so Jobs holds only the jobs that began.
        if (RefuseBegin) return false;
        ++Jobs;
        // The first page comes with Begin: five pages are 1 here and four calls of NewPage.
        PagesPerJob.push_back(1);
        return p.begin(&Image);
    }
    bool NewPage() override {
        ++PagesPerJob.back();
        return true;
    }
    void End(QPainter& p) override {
        if (p.isActive()) p.end();
    }
};

// A4 PDF output into a file.
struct TPdfTarget {
    QPrinter Printer{QPrinter::HighResolution};
    // Built on Printer, which must stay declared before it.
    TPrinterTarget Target{Printer};
    explicit TPdfTarget(const QString& file) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setPageSize(QPageSize(QPageSize::A4));
        Printer.setOutputFileName(file);
    }
};

inline QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits without a time limit. A program that cannot start yields an empty string, and its
    // error output is not returned.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kolm::print::test
