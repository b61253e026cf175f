// The counting commands and the sum of numbers on the main window (offscreen), as the menu runs
// them, with the window's own handlers: the character and word counts, the manuscript-page count
// and the occurrence count of "the" over the 100 MB sample, the manuscript-page count beside the
// character count over its first megabyte, the word count over many double spaces, and the sum
// over 1,000,000 rows of numbers.
#include <app/toolsui/CountCommands.h>
#include <app/window/FormMain.h>

#include "BenchWindow.h"
#include "ProcessCpu.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace kolm;
using namespace kolm::window;

using bench::LastMessage;

// A shown main window with a file opened by its open command.
class TWindow : public bench::TBenchWindow {
public:
    explicit TWindow(const QString& file) {
        bench::OpenPath = file;
        Trigger("FileOpen1");
    }
    void ClearSelection() {
        TREDaruCore& ed = Form->Core();
        ed.SelArea().Collapse();
        ed.SelArea().ClearRowSel();
        ed.UpdateSelState();
    }
};

TWindow& SampleWindow() {
    static TWindow win(QString::fromLocal8Bit(KOLM_SAMPLE));
    return win;
}

void RunCommand(benchmark::State& state, TWindow& win, const char* action, const QString& expected) {
    win.ClearSelection();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state)
        win.Trigger(action);
    cpu.Report();
    if (!LastMessage.startsWith(expected))
        state.SkipWithError(("unexpected result: " + LastMessage.toStdString()).c_str());
}

void BM_ChCount(benchmark::State& state) {
    RunCommand(state, SampleWindow(), "ChCount", QStringLiteral("半角文字： "));
}
BENCHMARK(BM_ChCount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WordCount(benchmark::State& state) {
    RunCommand(state, SampleWindow(), "WordCount", QString());
}
BENCHMARK(BM_WordCount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ManuscriptCount(benchmark::State& state) {
    RunCommand(state, SampleWindow(), "ManuscriptCount", QStringLiteral("原稿用紙： "));
}
BENCHMARK(BM_ManuscriptCount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The sample's first megabyte, up to its last line end.
QString MegabyteFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("1mb.txt"));
    std::ifstream in(KOLM_SAMPLE, std::ios::binary);
    std::string text(std::size_t(1) << 20, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(text.rfind("\r\n") + 2);
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
}

TWindow& MegabyteWindow() {
    static QTemporaryDir dir;
    static TWindow win(MegabyteFile(dir));
    return win;
}

void BM_ManuscriptCount1MB(benchmark::State& state) {
    RunCommand(state, MegabyteWindow(), "ManuscriptCount", QStringLiteral("原稿用紙： "));
}
BENCHMARK(BM_ManuscriptCount1MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ChCount1MB(benchmark::State& state) {
    RunCommand(state, MegabyteWindow(), "ChCount", QStringLiteral("半角文字： "));
}
BENCHMARK(BM_ChCount1MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The occurrence window: typed "the", the count button, the window freed after the result box.
void BM_CountOccurrencesOfThe(benchmark::State& state) {
    TWindow& win = SampleWindow();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.ClearSelection();
        win.Trigger("TargetCount");
        TFormTxtCount* form = win.Form->Counts().FormTxtCount();
        form->edTarget->setText(QStringLiteral("the"));
        cpu.Resume();
        form->btnCount->click();
        cpu.Pause();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cpu.Resume();
    }
    cpu.Report();
    if (LastMessage != QStringLiteral("\"the\" の出現回数は 593,825 回です。"))
        state.SkipWithError(("unexpected result: " + LastMessage.toStdString()).c_str());
}
BENCHMARK(BM_CountOccurrencesOfThe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 1 MB of words with 100,000 double spaces: one pass, where replacing the first double space again
// and again copies the text once for each of them.
void BM_WordCountDoubleSpaces(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spaces.txt"));
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            out << "abcdefgh  " << (i % 10 == 9 ? "\r\n" : "");
    }
    TWindow win(path);
    RunCommand(state, win, "WordCount", QStringLiteral("100,000 Words"));
}
BENCHMARK(BM_WordCountDoubleSpaces)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 1,000,000 rows of numbers with decimals; the sum is known.
void BM_ToolSumMillionRows(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.txt"));
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        for (int i = 0; i < 1000000; ++i)
            out << (i % 1000) << ".25\r\n";
    }
    TWindow win(path);
    RunCommand(state, win, "ToolSum", QStringLiteral("499750000"));
}
BENCHMARK(BM_ToolSumMillionRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
