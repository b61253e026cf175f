// The main window on the offscreen platform with the 100 MB sample, run as the program runs: the
// window's own handlers, its open command, its resize path and its menu commands. Opening with
// folding at 70 columns, re-folding to 40 by resizing the window (recorded, after a typed
// character), the fold-mode switch, the paragraph commands, the longest stall of the event loop
// while the window is resized, while the fold mode is switched and while the options dialog
// changes the fold width, the character conversions, and the memory of the window, of a
// whole-document conversion and of the formatter.
#include <app/paraui/EditCommands.h>
#include <app/window/FormMain.h>
#include <options/PagesDlgOption.h>
#include <options/SsEdit.h>

#include "BenchWindow.h"
#include "FreshProcess.h"
#include "ProcessCpu.h"
#include "Utf8Sample.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace kolm;
using namespace kolm::window;

constexpr double kSampleBytes = 104857618.0;

// A shown main window, folding at the window edge.
class TWindow : public bench::TBenchWindow {
public:
    using TBenchWindow::TBenchWindow;
    // The open command, as the menu runs it.
    void Open() { Trigger("FileOpen1"); }
};

// The window widths whose edge folds at 40, 55 and 70 columns, measured once.
struct TWidths {
    int At70 = 0, At40 = 0, At55 = 0;
};
const TWidths& Widths() {
    static const TWidths w = [] {
        TWindow win;
        TWidths r;
        r.At40 = win.WidthFor(40);
        r.At55 = win.WidthFor(55);
        r.At70 = win.WidthFor(70);
        return r;
    }();
    return w;
}

// A window folding at 70 columns with the sample open.
std::unique_ptr<TWindow> OpenSample() {
    auto win = std::make_unique<TWindow>();
    win->ResizeTo(Widths().At70);
    win->Open();
    return win;
}

void Report(benchmark::State& state, TWindow& win) {
    state.counters["rows"] = double(win.Form->Core().RowCount());
    state.counters["wrap"] = double(win.Form->Editor().DefWrapPos());
}

void BM_WindowOpenFold70(benchmark::State& state) {
    Widths();
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = std::make_unique<TWindow>();
        win->ResizeTo(Widths().At70);
        cpu.Resume();
        win->Open();
    }
    cpu.Report();
    Report(state, *win);
}
BENCHMARK(BM_WindowOpenFold70)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The same with a UTF-8 copy of the sample: checked, converted to the code page, then loaded.
void BM_WindowOpenUtf8Fold70(benchmark::State& state) {
    Widths();
    const QString cp932 = bench::OpenPath;
    bench::OpenPath = QString::fromStdString(bench::Utf8SamplePath());
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = std::make_unique<TWindow>();
        win->ResizeTo(Widths().At70);
        cpu.Resume();
        win->Open();
    }
    cpu.Report();
    bench::OpenPath = cp932;
    if (win->Form->FileEncoding() != TFileEncoding{TEncoding::Utf8, false, false})
        state.SkipWithError("the UTF-8 sample did not open as UTF-8");
    Report(state, *win);
}
BENCHMARK(BM_WindowOpenUtf8Fold70)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A character typed first, so the window records the re-fold (undo must find the rows it names).
void BM_WindowRefold70To40Recorded(benchmark::State& state) {
    std::unique_ptr<TWindow> win;
    double records = 0;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        win->Form->Editor().KeyChar(QStringLiteral("a"), Qt::NoModifier);
        QApplication::processEvents();
        cpu.Resume();
        win->ResizeTo(Widths().At40);
        win->Form->Editor().FinishFold();
        cpu.Pause();
        records = double(win->Form->Core().UndoBuff().Pos());
        cpu.Resume();
    }
    cpu.Report();
    Report(state, *win);
    // The typed character's records and the re-fold's.
    state.counters["undo_records"] = records;
}
BENCHMARK(BM_WindowRefold70To40Recorded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Fold mode none, then the window edge again, from the menu.
void BM_WindowFoldModeNoneAndBack(benchmark::State& state) {
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        cpu.Resume();
        win->Trigger("EditDontFold1");
        win->Trigger("EditFoldWindow1");
        win->Form->Editor().FinishFold();
    }
    cpu.Report();
    Report(state, *win);
}
BENCHMARK(BM_WindowFoldModeNoneAndBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One paragraph command from the menu on the freshly opened sample.
void BM_WindowParagraphCommand(benchmark::State& state, const char* action) {
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        cpu.Resume();
        win->Trigger(action);
    }
    cpu.Report();
    Report(state, *win);
}
BENCHMARK_CAPTURE(BM_WindowParagraphCommand, StrAscend, "StrAscend")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowParagraphCommand, ToolDeleteDuplicate, "ToolDeleteDuplicate")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowParagraphCommand, UpsideDown, "UpsideDown")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The longest time between the ticks of a 10 ms timer while the steps run from the event loop,
// 200 ms apart (with settled, each only once the window has no work left, which done says), and
// then until the window has no work left, in ms.
double LongestEventGap(const std::vector<std::function<void()>>& steps, const std::function<bool()>& done,
                       bool settled) {
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 gap = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        gap = std::max(gap, now - last);
        last = now;
    });
    std::size_t next = 0;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (next < steps.size() && (!settled || done()))
            steps[next++]();
        else if (next == steps.size() && done())
            loop.quit();
    });
    clock.start();
    tick.start(10);
    step.start(200);
    loop.exec();
    return double(gap) / 1e6;
}

// Nothing of a re-fold is left to run in slices of the event loop.
bool FoldSettled(TWindow& win) {
    return !win.Form->Editor().FoldPending();
}

// The caret and the view on the document's last row.
void ViewAtEnd(TWindow& win) {
    TREDaruCore& ed = win.Form->Core();
    ed.SetCaretPos({0, ed.RowCount() - 1});
    win.Form->Editor().SetTopRow(ed.RowCount() - ed.VisibleRowCount());
}

// The window resized four times with the sample open, each resize from the event loop as the
// window system delivers it; the caret and the view at the start of the document, or at its end
// (where the screen is folded ahead of the re-fold on every slice).
void BM_WindowResizeEventGap(benchmark::State& state, bool atEnd) {
    std::unique_ptr<TWindow> win;
    double longest = 0;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        if (atEnd) ViewAtEnd(*win);
        std::vector<std::function<void()>> steps;
        for (const int width : {Widths().At40, Widths().At70, Widths().At55, Widths().At70})
            steps.push_back([&win, width] { win->Form->resize(width, win->Form->height()); });
        cpu.Resume();
        longest = std::max(longest, LongestEventGap(
                                        steps, [&] { return FoldSettled(*win); }, false));
    }
    cpu.Report();
    Report(state, *win);
    state.counters["longest_gap_ms"] = longest;
}
BENCHMARK_CAPTURE(BM_WindowResizeEventGap, AtStart, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowResizeEventGap, AtEnd, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Fold modes switched from the menu with the sample open, each once the one before has settled:
// a fixed number of columns, the window edge, none and the window edge again; or the first two
// only; the view at the document's start or at its end.
void BM_WindowFoldModeEventGap(benchmark::State& state, std::vector<const char*> actions, bool atEnd) {
    std::unique_ptr<TWindow> win;
    double longest = 0;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        if (atEnd) ViewAtEnd(*win);
        std::vector<std::function<void()>> steps;
        for (const char* action : actions)
            steps.push_back([&win, action] { win->Form->Actions().Action(action)->trigger(); });
        cpu.Resume();
        longest = std::max(longest, LongestEventGap(
                                        steps, [&] { return FoldSettled(*win); }, true));
    }
    cpu.Report();
    Report(state, *win);
    state.counters["longest_gap_ms"] = longest;
}
const std::vector<const char*> kAllModes{"EditoFoldNum1", "EditFoldWindow1", "EditDontFold1",
                                         "EditFoldWindow1"};
BENCHMARK_CAPTURE(BM_WindowFoldModeEventGap, AllModes, kAllModes, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowFoldModeEventGap, AllModesAtEnd, kAllModes, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowFoldModeEventGap, FixedAndEdge,
                  std::vector<const char*>{"EditoFoldNum1", "EditFoldWindow1"}, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The options dialog's fixed fold width changed with the sample open, folding at 70 fixed
// columns: OK with 40, 55 and 70, each once the one before has settled, the dialog opened in a
// step of its own; the view at the document's start or at its end.
void BM_WindowFoldWidthEventGap(benchmark::State& state, bool atEnd) {
    std::unique_ptr<TWindow> win;
    std::unique_ptr<options::TPagesDlgOption> dialog;
    double longest = 0;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        win->Trigger("EditoFoldNum1");
        win->Form->Editor().FinishFold();
        if (atEnd) ViewAtEnd(*win);
        std::vector<std::function<void()>> steps;
        for (const int width : {40, 55, 70}) {
            steps.push_back([&] {
                dialog = win->Form->CreateOptionsDialog(options::TOptionsPage::Basic);
                dialog->show();
            });
            steps.push_back([&dialog, width] {
                dialog->edWrapPos->setText(QString::number(width));
                dialog->OKBtnClick();
                dialog.reset();
            });
        }
        cpu.Resume();
        longest = std::max(longest, LongestEventGap(
                                        steps, [&] { return FoldSettled(*win); }, true));
        if (win->Form->Editor().DefWrapPos() != 70) state.SkipWithError("the fold width did not change");
    }
    cpu.Report();
    Report(state, *win);
    state.counters["longest_gap_ms"] = longest;
}
BENCHMARK_CAPTURE(BM_WindowFoldWidthEventGap, AtStart, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WindowFoldWidthEventGap, AtEnd, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// A conversion of a selection of at most 65,536 bytes (in paragraph form) from the middle of the
// sample, from the menu: full-width, which doubles every ASCII byte and re-folds what it changed.
void BM_WindowConvertMidDocument(benchmark::State& state) {
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    double bytes = 0;
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        TREDaruCore& ed = win->Form->Core();
        const int first = ed.RowCount() / 2;
        int last = first;
        std::size_t size = 0;
        while (last + 1 < ed.RowCount() && size + ed.Rows(last).size() + 1 <= 65536) {
            size += ed.Rows(last).size() + (ed.EndsWithCR(last) ? 1 : 0);
            ++last;
        }
        bytes = double(size);
        ed.SelArea().SetAnchorPos(ed.TextPosToCaretPos({0, first}));
        ed.SelArea().SetActivePos(ed.TextPosToCaretPos({0, last}));
        ed.SetCaretPos(ed.SelArea().ActivePos);
        ed.UpdateSelState();
        cpu.Resume();
        win->Trigger("C_HanToZen");
    }
    cpu.Report();
    state.counters["selected_bytes"] = bytes;
    Report(state, *win);
}
BENCHMARK(BM_WindowConvertMidDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The whole sample upper-cased from the menu, nothing selected.
void BM_WindowUpperCaseWholeDocument(benchmark::State& state) {
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        cpu.Resume();
        win->Trigger("C_Upper");
    }
    cpu.Report();
    Report(state, *win);
}
BENCHMARK(BM_WindowUpperCaseWholeDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 1,000,000 rows that each hold a tab, turned into spaces from the menu, each changed row its own
// undo step.
void BM_WindowTabToSpaceMillionRows(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tabs.txt"));
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        for (int i = 0; i < 1000000; ++i)
            out << "row " << i << "\tvalue\r\n";
    }
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = std::make_unique<TWindow>();
        win->ResizeTo(Widths().At70);
        bench::OpenPath = path;
        win->Open();
        bench::OpenPath = QString::fromLocal8Bit(KOLM_SAMPLE);
        cpu.Resume();
        win->Trigger("C_TabToSpace");
    }
    cpu.Report();
    if (win->Form->Core().Rows(1).find('\t') != std::string::npos) state.SkipWithError("a tab is left");
    Report(state, *win);
}
BENCHMARK(BM_WindowTabToSpaceMillionRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---- Memory, measured in fresh processes so that no memory freed by an earlier benchmark is reused ----

long StatusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
    return -1;
}

// Makes the resident-set high-water mark start again from the present resident set.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

enum TMemoryFigure {
    mfEmptyWindow,
    mfOpenPeak,
    mfOpen,
    mfCopyPeak,
    mfCopied,
    mfClipboardReplaced,
    mfTrimmed,
    mfClipboardTookText, // 1 when the replacing text is what the clipboard holds
    mfCount
};

// The child's part (run when KOLM_WINDOW_MEMORY_FD is set): the window opens the sample, selects
// all and copies, then the clipboard is given other text. Figures in KiB.
void MeasureWindowMemory(int fd) {
    long figures[mfCount] = {};
    {
        Widths();
        // The clipboard history keeps what was copied, as it is asked to; without it the figures
        // are the editor's own.
        const char* history = std::getenv("KOLM_CLIP_HISTORY");
        TWindow win(history && std::string(history) == "1" ? std::string()
                                                             : std::string("[Clipboard]\r\nClipHisOn=0\r\n"));
        win.ResizeTo(Widths().At70);
        figures[mfEmptyWindow] = StatusKiB("VmRSS");
        win.Open();
        figures[mfOpenPeak] = StatusKiB("VmHWM");
        figures[mfOpen] = StatusKiB("VmRSS");
        ResetPeak();
        win.Trigger("EditSelectAll1");
        win.Trigger("EditCopy1");
        figures[mfCopyPeak] = StatusKiB("VmHWM");
        figures[mfCopied] = StatusKiB("VmRSS");
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QApplication::processEvents();
        figures[mfClipboardReplaced] = StatusKiB("VmRSS");
        malloc_trim(0);
        figures[mfTrimmed] = StatusKiB("VmRSS");
        figures[mfClipboardTookText] = QGuiApplication::clipboard()->text() == QStringLiteral("x");
    }
    (void)!::write(fd, figures, sizeof figures);
}

// The window's memory with the sample open, and around select all and copy.
void BM_WindowMemory(benchmark::State& state) {
    long figures[mfCount] = {};
    long withHistory[mfCount] = {};
    for (auto _ : state) {
        for (const char* history : {"0", "1"}) {
            setenv("KOLM_CLIP_HISTORY", history, 1);
            long* out = *history == '1' ? withHistory : figures;
            const bool got = bench::MeasureInFreshProcess("KOLM_WINDOW_MEMORY_FD", out, sizeof figures);
            if (!got || !out[mfClipboardTookText]) {
                state.SkipWithError("the measuring process did not report, or its clipboard kept the copy");
                return;
            }
        }
        unsetenv("KOLM_CLIP_HISTORY");
    }
    const auto mib = [](long kib) { return double(kib) / 1024.0; };
    const auto perFile = [](long kib) { return double(kib) * 1024.0 / kSampleBytes; };
    state.counters["empty_window_MiB"] = mib(figures[mfEmptyWindow]);
    state.counters["open_peak_MiB"] = mib(figures[mfOpenPeak]);
    state.counters["open_MiB"] = mib(figures[mfOpen]);
    state.counters["open_per_file"] = perFile(figures[mfOpen]);
    state.counters["open_peak_per_file"] = perFile(figures[mfOpenPeak]);
    // Above the open document, in file sizes.
    state.counters["copy_peak_above_open_per_file"] = perFile(figures[mfCopyPeak] - figures[mfOpen]);
    state.counters["copied_MiB"] = mib(figures[mfCopied]);
    state.counters["clipboard_replaced_MiB"] = mib(figures[mfClipboardReplaced]);
    state.counters["replaced_above_open_MiB"] = mib(figures[mfClipboardReplaced] - figures[mfOpen]);
    state.counters["trimmed_above_open_MiB"] = mib(figures[mfTrimmed] - figures[mfOpen]);
    // With the clipboard history on (as it starts): the copy stays in the history.
    state.counters["history_copy_peak_above_open_per_file"] =
        perFile(withHistory[mfCopyPeak] - withHistory[mfOpen]);
    state.counters["history_replaced_above_open_MiB"] =
        mib(withHistory[mfClipboardReplaced] - withHistory[mfOpen]);
}
BENCHMARK(BM_WindowMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The child's part (run when KOLM_CONVERT_MEMORY_FD is set): the resident set with the sample open,
// and the peak while the whole document is upper-cased. Figures in KiB.
void MeasureConvertMemory(int fd) {
    long figures[2] = {};
    {
        Widths();
        TWindow win;
        win.ResizeTo(Widths().At70);
        win.Open();
        figures[0] = StatusKiB("VmRSS");
        ResetPeak();
        win.Trigger("C_Upper");
        figures[1] = StatusKiB("VmHWM");
    }
    (void)!::write(fd, figures, sizeof figures);
}

// The peak of a whole-document case conversion, as a multiple of the file size: of the whole
// process, and above the open document.
void BM_WindowUpperCaseMemory(benchmark::State& state) {
    long figures[2] = {};
    for (auto _ : state) {
        const bool got = bench::MeasureInFreshProcess("KOLM_CONVERT_MEMORY_FD", figures, sizeof figures);
        if (!got) {
            state.SkipWithError("the measuring process did not report");
            return;
        }
    }
    const auto perFile = [](long kib) { return double(kib) * 1024.0 / kSampleBytes; };
    state.counters["open_per_file"] = perFile(figures[0]);
    state.counters["convert_peak_per_file"] = perFile(figures[1]);
    state.counters["convert_peak_above_open_per_file"] = perFile(figures[1] - figures[0]);
}
BENCHMARK(BM_WindowUpperCaseMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The program's formatter on the sample: peak memory and the CPU of the whole process.
void BM_FormatPeakMemory(benchmark::State& state) {
    const std::string out = std::string(KOLM_SAMPLE) + ".formatted";
    rusage usage{};
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(KOLM_PROGRAM, "kolmeditor", "--format", KOLM_SAMPLE, out.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the formatter failed");
            break;
        }
    }
    std::remove(out.c_str());
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["peak_per_file"] = double(usage.ru_maxrss) * 1024.0 / kSampleBytes;
    state.counters["proc_cpu_s"] = seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
BENCHMARK(BM_FormatPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The windows' recovery files go to a folder of the run's own, never to the user's.
    QTemporaryDir state;
    setenv("XDG_STATE_HOME", state.path().toLocal8Bit().constData(), 1);
    if (const char* fd = std::getenv("KOLM_WINDOW_MEMORY_FD")) {
        MeasureWindowMemory(std::atoi(fd));
        return 0;
    }
    if (const char* fd = std::getenv("KOLM_CONVERT_MEMORY_FD")) {
        MeasureConvertMemory(std::atoi(fd));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
