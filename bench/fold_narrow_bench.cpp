// Folding rows with no legal break at narrow widths: one long line of letters, of "「", of "ぁ",
// of "。", of lead bytes or of a mix, loaded with folding at widths 1 to 40, and one character
// typed into such a line, with change handlers assigned as the main window assigns them.
// Beside wall time, "cpu" is the CPU time of the whole process per iteration.
#include <editor/core/REDaruCore.h>
#include <editor/core/UndoGroup.h>

#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

using namespace kolm;

namespace {

// The kinds of line, by benchmark argument.
const char* const KindNames[] = {"letters", "open bracket", "small kana", "full stop", "lead bytes", "mix"};

// A line of about `bytes` bytes of one kind, ending in CR LF.
std::string HostileLine(int kind, std::size_t bytes) {
    std::mt19937 gen(unsigned(kind) + 1);
    const std::string pieces[] = {"\x82\x9F" /* ぁ */, "\x81\x75" /* 「 */, "\x81\x42" /* 。 */, "a", "Z"};
    std::string s;
    while (s.size() < bytes) {
        switch (kind) {
        case 0:
            s.push_back(char('a' + gen() % 26));
            break;
        case 1:
            s += pieces[1];
            break;
        case 2:
            s += pieces[0];
            break;
        case 3:
            s += pieces[2];
            break;
        case 4:
            s.push_back('\x81');
            break;
        default:
            s += pieces[gen() % 5];
            break;
        }
    }
    return s + "\r\n";
}

// The main window's settings, with change handlers that only count.
void Configure(TREDaruCore& ed, int width, long long& calls) {
    ed.SetTabSize(6);
    ed.SetOptions(aoAutoFormat | aoWordWrap | aoJpnBanBreak | aoAutoIndent | aoAutoJpnIndent);
    ed.SetBanHead(DefaultBanHead());
    ed.SetBanEnd(DefaultBanEnd());
    ed.SetWrapTrailBytes(4);
    ed.SetWrapLeadBytes(10);
    ed.SetDefWrapPos(width);
    ed.OnBeforeChange = [&calls](int, std::string&, bool&) { ++calls; };
    ed.OnChange = [&calls] { ++calls; };
}

void Finish(benchmark::State& state, int rows, double cpu, int kind) {
    state.counters["rows"] = double(rows);
    state.counters["cpu"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.SetLabel(KindNames[kind]);
}

// A 10 KB line of one kind loaded with folding (args: kind, width).
void BM_LoadHostileLine(benchmark::State& state) {
    const int kind = int(state.range(0));
    const int width = int(state.range(1));
    const std::string line = HostileLine(kind, 10'000);
    long long calls = 0;
    double cpu = 0;
    int rows = 0;
    for (auto _ : state) {
        TREDaruCore ed;
        Configure(ed, width, calls);
        const double c0 = bench::ProcessCpuSeconds();
        ed.LoadFromBytes(line, lfFold);
        cpu += bench::ProcessCpuSeconds() - c0;
        rows = ed.RowCount();
    }
    benchmark::DoNotOptimize(calls);
    Finish(state, rows, cpu, kind);
}
BENCHMARK(BM_LoadHostileLine)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), benchmark::CreateDenseRange(1, 40, 1)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Two characters of the line's own kind typed at the start of a row in the middle of a folded
// 10 KB line at width 13 (arg: kind): the rest of the line re-folds. Undo between the iterations
// is not timed.
void BM_TypeInHostileLine(benchmark::State& state) {
    const int kind = int(state.range(0));
    long long calls = 0;
    TREDaruCore ed;
    Configure(ed, 13, calls);
    const std::string line = HostileLine(kind, 10'000);
    ed.LoadFromBytes(line, lfFold);
    ed.ClearUndo();
    const int row = ed.RowCount() / 2;
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = bench::ProcessCpuSeconds();
        TUndoGroup group(ed);
        std::string s = line.substr(0, 2);
        s += ed.Rows(row);
        ed.PutRow(row, s, false);
        ed.FoldRow(row);
        cpu += bench::ProcessCpuSeconds() - c0;
        state.PauseTiming();
        ed.Undo();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(calls);
    Finish(state, ed.RowCount(), cpu, kind);
}
BENCHMARK(BM_TypeInHostileLine)
    ->DenseRange(0, 5, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
