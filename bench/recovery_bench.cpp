// The recovery file of the 100 MB sample in the main window, run as the program runs: a character
// typed through the editor's key path, then the event loop until the recovery file is written
// (the copy in slices of the loop, the write on its own thread). Reported: the longest time
// between two ticks of a 1 ms timer (the longest the window could not answer), beside what copying
// the document in one piece on the window's thread would stall it for; and the same while a key
// comes every 50 ms, with the number of files written.
#include "BenchWindow.h"
#include "ProcessCpu.h"

#include <app/window/RecoveryKeeper.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace kolm;

constexpr int kRecoveryMs = 100;

std::unique_ptr<bench::TBenchWindow> OpenSample() {
    auto win = std::make_unique<bench::TBenchWindow>(std::string(), kRecoveryMs);
    win->Trigger("FileOpen1");
    win->Form->Editor().FinishFold();
    return win;
}

void Type(bench::TBenchWindow& win) {
    win.Form->Editor().KeyChar(QStringLiteral("a"), Qt::NoModifier);
}

// Runs the event loop until done() holds; the longest gap between the ticks of a 1 ms timer, in
// ms. `each`, when given, runs every 50 ms.
double LongestGap(const std::function<bool()>& done, const std::function<void()>& each = {}) {
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, gap = 0;
    QTimer tick, check, key;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        gap = std::max(gap, now - last);
        last = now;
    });
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    if (each) QObject::connect(&key, &QTimer::timeout, each);
    clock.start();
    tick.start(1);
    check.start(5);
    if (each) key.start(50);
    loop.exec();
    return double(gap) / 1e6;
}

void BM_RecoveryAfterATypedKey(benchmark::State& state) {
    std::unique_ptr<bench::TBenchWindow> win;
    double longest = 0;
    bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        cpu.Resume();
        Type(*win);
        const int before = win->Form->Recovery().Writes();
        longest = std::max(longest, LongestGap([&] { return win->Form->Recovery().Writes() > before; }));
    }
    cpu.Report();
    state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_RecoveryAfterATypedKey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Keys every 50 ms for two seconds: the window keeps answering, and files keep being written.
void BM_RecoveryWhileTyping(benchmark::State& state) {
    std::unique_ptr<bench::TBenchWindow> win;
    double longest = 0, writes = 0, keys = 0;
    bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win.reset();
        win = OpenSample();
        cpu.Resume();
        const int before = win->Form->Recovery().Writes();
        QElapsedTimer clock;
        clock.start();
        keys = 0;
        longest = std::max(longest, LongestGap([&] { return clock.elapsed() > 2000; },
                                               [&] {
                                                   Type(*win);
                                                   ++keys;
                                               }));
        writes = win->Form->Recovery().Writes() - before;
    }
    cpu.Report();
    state.counters["longest_gap_ms"] = longest;
    state.counters["files_written"] = writes;
    state.counters["keys"] = keys;
}
BENCHMARK(BM_RecoveryWhileTyping)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The stall a copy in one piece on the window's thread would cause: the whole save image at once.
void BM_RecoveryCopyInOnePiece(benchmark::State& state) {
    const auto win = OpenSample();
    for (auto _ : state)
        benchmark::DoNotOptimize(win->Form->Core().SaveToBytes(0));
}
BENCHMARK(BM_RecoveryCopyInOnePiece)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
