// Editing costs on the 100 MB sample: a typed character must cost the same in a huge document as
// in a small one, and bulk operations (paste, copy of everything, a long deletion) must be linear.
#include <editor/core/REDaruCore.h>

#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

using namespace kolm;

namespace {

TREDaruCore& Sample() {
    static std::unique_ptr<TREDaruCore> ed = [] {
        auto e = std::make_unique<TREDaruCore>();
        e->SetOptions(aoAutoFormat | aoWordWrap | aoJpnBanBreak);
        e->LoadFromFile(KOLM_SAMPLE, lfFold);
        return e;
    }();
    return *ed;
}

// The first megabyte of the sample, cut after its last whole line.
const std::string& SampleHead() {
    static std::string head = [] {
        std::ifstream in(KOLM_SAMPLE, std::ios::binary);
        std::string s(std::size_t(1) << 20, '\0');
        in.read(s.data(), std::streamsize(s.size()));
        s.resize(std::size_t(in.gcount()));
        s.erase(s.rfind('\n') + 1);
        return s;
    }();
    return head;
}

// Types one character per iteration in the middle of the sample; every 50 characters the row is
// put back (untimed) so the paragraph does not grow without end.
void Type(benchmark::State& state, const std::string& ch) {
    TREDaruCore& ed = Sample();
    const int row = ed.RowCount() / 2;
    ed.ClearUndo();
    int typed = 0;
    for (auto _ : state) {
        if (typed == 0) ed.SetCaretPos({3, row});
        ed.InsertText(ch);
        if (++typed == 50) {
            state.PauseTiming();
            while (ed.CanUndo())
                ed.Undo();
            ed.ClearUndo();
            typed = 0;
            state.ResumeTiming();
        }
    }
    while (ed.CanUndo())
        ed.Undo();
    ed.ClearUndo();
    state.counters["rows"] = ed.RowCount();
}

void BM_TypeAsciiInSample(benchmark::State& state) {
    Type(state, "a");
}
void BM_TypeJapaneseInSample(benchmark::State& state) {
    Type(state, "\x82\xA0");
}

void BM_PasteTextOneMegabyte(benchmark::State& state) {
    const std::string& text = SampleHead();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        TREDaruCore ed;
        ed.SetOptions(aoAutoFormat | aoWordWrap | aoJpnBanBreak);
        ed.Clipboard().SetText(text);
        ed.Paste();
        benchmark::DoNotOptimize(ed.RowCount());
    }
    cpu.Report();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_PasteQuotedOneMegabyte(benchmark::State& state) {
    const std::string& text = SampleHead();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        TREDaruCore ed;
        ed.PasteQuoted(text, "> ");
        benchmark::DoNotOptimize(ed.RowCount());
    }
    cpu.Report();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_SelectAllCopySample(benchmark::State& state) {
    TREDaruCore& ed = Sample();
    std::size_t bytes = 0;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        ed.SelectAll();
        ed.CopyToClipboard();
        bytes = ed.Clipboard().GetText().size();
        ed.SelArea().ClearRowSel();
    }
    cpu.Report();
    ed.Clipboard().SetText({});
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

// A character selection over 100,000 rows deleted, then (untimed) undone.
void BM_DeleteHundredThousandRows(benchmark::State& state) {
    TREDaruCore& ed = Sample();
    const int row = ed.RowCount() / 3;
    ed.ClearUndo();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        ed.SelArea().SetAnchorPos({5, row});
        ed.SelArea().SetActivePos({5, row + 100000});
        ed.DeleteSelection();
        cpu.Pause();
        ed.Undo();
        ed.ClearUndo();
        cpu.Resume();
    }
    cpu.Report();
}

} // namespace

BENCHMARK(BM_TypeAsciiInSample);
BENCHMARK(BM_TypeJapaneseInSample);
BENCHMARK(BM_PasteTextOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteQuotedOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllCopySample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(5);
