// Printing on the main window (offscreen), as the commands run it: the layout of the 100 MB sample
// (A4, 11 pt, margins 15, line numbers) with the memory its pages take, the preview command up to
// the first page shown for the 1 MB and the 100 MB samples, a page turn in the preview, the 1 MB
// sample printed to PDF, and a 10 MB document of one line laid out.
#include "BenchWindow.h"
#include "ProcessCpu.h"

#include <print/PrintLines.h>
#include <print/PrintSub.h>
#include <print/StrPreview.h>

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

using namespace kolm;
using namespace kolm::print;

// The small sample is found by name alone: a path ending in "sample_100mb.txt" becomes
// "sample_1mb.txt". Both files must therefore differ only in that part, and a path without "100mb"
// would stay unchanged.
const QString kSample1Mb =
    QString::fromLocal8Bit(KOLM_SAMPLE).replace(QStringLiteral("100mb"), QStringLiteral("1mb"));

class TWindow : public bench::TBenchWindow {
public:
    explicit TWindow(const QString& file, bool lineNumbers) {
        // Written in the constructor so that it is in the settings before a print dialog is
        // created on this window.
        if (lineNumbers) Form->Settings().WriteBool("Print", "LineNumber", true);
        // The path has to be set before the open command is triggered, since the command takes no
        // argument.
        bench::OpenPath = file;
        Trigger("FileOpen1");
    }
};

// Closes the preview as soon as it runs its own event loop, that is once its first page is shown.
void CloseThePreviewWhenShown(const std::function<void(TFormStrPreview&)>& then = nullptr) {
    // A zero timer fires only once an event loop runs, so it can be armed before the command that
    // blocks in the preview. The callback is captured by value because this function has returned
    // by then.
    QTimer::singleShot(0, [then] {
        auto* p = qobject_cast<TFormStrPreview*>(QApplication::activeModalWidget());
        // The timer may fire in an event loop that runs before the preview is up. The active modal
        // widget is then null or of another type, and the timer is armed again until the preview
        // is found.
        if (!p) return CloseThePreviewWhenShown(then);
        if (then) then(*p);
        // Ends the preview's modal loop, which lets the triggering command return; the callback
        // above has run while the window was still open.
        p->reject();
    });
}

void BM_LayoutSample100MB(benchmark::State& state) {
    TWindow win(QString::fromLocal8Bit(KOLM_SAMPLE), true);
    TfrmPrint dialog(win.Form->PrintHost(), win.Form.get());
    // Built once, outside the timing. Each page list is given the address of this vector, so it
    // must outlive them.
    const std::vector<std::string> lines = BuildLineList(win.Form->Core());
    dialog.GetPrintInfo();
    kolm::bench::TProcessCpu cpu(state);
    std::size_t bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        TMetaFileList list(&lines);
        if (!dialog.StringsPrinter1().MakePages(lines, list, QStringLiteral("プレビューを作成中")))
            state.SkipWithError("layout failed");
        // Memory use and page count are read before Clear empties the list.
        bytes = list.MemoryUse();
        pages = list.Count();
        cpu.Pause();
        // Releasing the pages is kept out of the CPU figure.
        list.Clear();
        cpu.Resume();
    }
    cpu.Report();
    state.counters["pages"] = pages;
    state.counters["page_MB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_LayoutSample100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void PreviewCommand(benchmark::State& state, const QString& file) {
    TWindow win(file, true);
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        // Must come before trigger, which does not return until the preview is closed. One call
        // closes one preview, so it is repeated in each iteration.
        CloseThePreviewWhenShown();
        win.Form->Actions().Action("FilePrintPreview1")->trigger();
    }
    cpu.Report();
}
void BM_PreviewCommand1MB(benchmark::State& state) {
    PreviewCommand(state, kSample1Mb);
}
BENCHMARK(BM_PreviewCommand1MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
void BM_PreviewCommand100MB(benchmark::State& state) {
    PreviewCommand(state, QString::fromLocal8Bit(KOLM_SAMPLE));
}
BENCHMARK(BM_PreviewCommand100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PreviewPageTurn(benchmark::State& state) {
    TWindow win(kSample1Mb, true);
    // The whole benchmark loop runs inside this callback, while the preview is open, so opening
    // the window and laying out its first page are not timed. Capturing state by reference works
    // because trigger below returns only after the preview closes.
    CloseThePreviewWhenShown([&state](TFormStrPreview& p) {
        kolm::bench::TProcessCpu cpu(state);
        for (auto _ : state)
            p.SpeedButton[3]->click();
        cpu.Report();
    });
    win.Form->Actions().Action("FilePrintPreview1")->trigger();
}
BENCHMARK(BM_PreviewPageTurn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

void BM_PrintSample1MBToPdf(benchmark::State& state) {
    TWindow win(kSample1Mb, false);
    QTemporaryDir dir;
    // A reference to the printer the dialogs print with, so the PDF settings made here apply to
    // btnPrintClick below.
    QPrinter& printer = CurrentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    {
        // One untimed layout, done only to report the page count; its dialog is gone before the
        // timed runs start.
        TfrmPrint dialog(win.Form->PrintHost(), win.Form.get());
        dialog.GetPrintInfo();
        const std::vector<std::string> lines = BuildLineList(win.Form->Core());
        TMetaFileList list(&lines);
        dialog.StringsPrinter1().MakePages(lines, list, QStringLiteral("t"));
        state.counters["pages"] = list.Count();
    }
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        // A fresh dialog each time, so building it counts as part of printing.
        TfrmPrint dialog(win.Form->PrintHost(), win.Form.get());
        if (!dialog.btnPrintClick()) state.SkipWithError("not printed");
    }
    cpu.Report();
    // Each iteration writes the same file name, so this is the size of the last PDF, in units of
    // 1,048,576 bytes.
    state.counters["pdf_MB"] = double(QFileInfo(printer.outputFileName()).size()) / (1 << 20);
    // The printer outlives this function but the temporary directory does not, so the path into it
    // is cleared.
    printer.setOutputFileName(QString());
}
BENCHMARK(BM_PrintSample1MBToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LayoutOneLine10MB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.txt"));
    {
        // The inner scope closes the stream, and so flushes it, before the window opens the file.
        std::ofstream out(path.toStdString(), std::ios::binary);
        // Each piece is 37 bytes, 16 of Japanese and 21 of ASCII, which makes 9,250,000 bytes. No
        // line break is written, so the document is one line.
        for (int i = 0; i < 250000; ++i)
            out << "\x8c\xe1\x94\x79\x82\xcd\x94\x4c\x82\xc5\x82\xa0\x82\xe9\x81\x42 the quick fox jumps ";
    }
    TWindow win(path, false);
    TfrmPrint dialog(win.Form->PrintHost(), win.Form.get());
    const std::vector<std::string> lines = BuildLineList(win.Form->Core());
    dialog.GetPrintInfo();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        // The list is destroyed at the end of each iteration without a pause, so freeing its pages
        // is timed here, unlike in BM_LayoutSample100MB.
        TMetaFileList list(&lines);
        if (!dialog.StringsPrinter1().MakePages(lines, list, QStringLiteral("t")))
            state.SkipWithError("layout failed");
        state.counters["pages"] = list.Count();
    }
    cpu.Report();
}
BENCHMARK(BM_LayoutOneLine10MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
