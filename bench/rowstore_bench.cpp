// Inserting rows one after another at a position that moves through the document, as folding does,
// with undo recording on, then removing them again: the row store must stay linear.
#include <editor/core/REDaruCore.h>
#include <editor/core/UndoGroup.h>

#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

using kolm::TREDaruCore;

static void BM_MovingInsertRemove(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string text = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd the editor folds text\r";
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = std::make_unique<TREDaruCore>();
        for (int i = 0; i < 1000; ++i)
            ed->AppendRow(text);
        ed->ClearUndo();
        const kolm::TRowAttr attr = ed->RowAttr(0);
        cpu.Resume();
        // Each new row goes after the previous one, between two existing rows.
        const kolm::TUndoGroup group(*ed);
        int pos = 1;
        for (int i = 0; i < n; ++i) {
            ed->InsertRow(pos, text, attr);
            pos += (i % 1000 == 999) ? 2 : 1;
        }
        // And out again at a position that moves the same way.
        pos = 1;
        for (int i = 0; i < n; ++i) {
            ed->RemoveRow(pos);
            if (i % 1000 == 999)
                ++pos;
        }
        benchmark::DoNotOptimize(ed->RowCount());
        cpu.Pause();
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
    state.SetItemsProcessed(state.iterations() * n);
}
// A fixed count of runs for both sizes, so both pay the same first-touch cost of fresh memory.
BENCHMARK(BM_MovingInsertRemove)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
