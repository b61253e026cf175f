// Folding speed: loading with folding, re-folding and joining the 100 MB sample, a 10 MB single
// line, and one typed character in a long document.
#include <editor/core/REDaruCore.h>
#include <editor/core/UndoGroup.h>

#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

using namespace kolm;

namespace {

const std::string& Sample() {
    static const std::string bytes = [] {
        std::ifstream in(KOLM_SAMPLE, std::ios::binary);
        if (!in) throw std::runtime_error("the sample is missing: build target kolm_sample");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// The formatter's settings.
void Configure(TREDaruCore& ed, int width) {
    ed.SetTabSize(6);
    ed.SetOptions(aoAutoFormat | aoWordWrap | aoJpnBanBreak | aoAutoIndent | aoAutoJpnIndent);
    ed.SetBanHead(DefaultBanHead());
    ed.SetBanEnd(DefaultBanEnd());
    ed.SetWrapTrailBytes(4);
    ed.SetWrapLeadBytes(10);
    ed.SetDefWrapPos(width);
}

// One row per line (CR kept, LF dropped), as a plain load leaves them; recording off.
void BuildRows(TREDaruCore& ed, const std::string& bytes) {
    ed.SetRecording(false);
    ed.SetUpdateLock(true);
    std::size_t p = 0;
    bool first = true;
    auto add = [&](std::string s) {
        if (first) {
            ed.SetRow(0, s);
            first = false;
        } else {
            ed.AppendRow(s);
        }
    };
    while (p < bytes.size()) {
        std::size_t e = bytes.find('\n', p);
        if (e == std::string::npos) {
            add(bytes.substr(p));
            p = bytes.size();
            break;
        }
        std::size_t end = e > p && bytes[e - 1] == '\r' ? e - 1 : e;
        add(bytes.substr(p, end - p) + "\r");
        p = e + 1;
    }
    if (ed.EndsWithCR(ed.RowCount() - 1)) add(std::string());
    for (int i = 0; i < ed.RowCount(); ++i)
        ed.RowAttr(i).WrapPos = std::int16_t(ed.DefWrapPos());
    ed.ClearUndo();
    ed.SetRecording(true);
    ed.SetUpdateLock(false);
}

// A document as a load with folding leaves it (undo empty, recording on).
std::unique_ptr<TREDaruCore> Folded(const std::string& bytes, int width) {
    auto ed = std::make_unique<TREDaruCore>();
    Configure(*ed, width);
    ed->LoadFromBytes(bytes, lfFold);
    return ed;
}

const std::string& OneLine() {
    // 10 MB of the sample's text as a single line: its line ends dropped.
    static const std::string line = [] {
        std::string s;
        s.reserve(10'000'010);
        const std::string& src = Sample();
        for (std::size_t i = 0; i < src.size() && s.size() < 10'000'000; ++i)
            if (src[i] != '\r' && src[i] != '\n') s.push_back(src[i]);
        return s + "\r\n";
    }();
    return line;
}

void Report(benchmark::State& state, const TREDaruCore& ed) {
    state.counters["rows"] = double(ed.RowCount());
}

void BM_LoadFromBytesFold70(benchmark::State& state) {
    const std::string& bytes = Sample(); // read before timing starts
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = std::make_unique<TREDaruCore>();
        Configure(*ed, 70);
        cpu.Resume();
        ed->LoadFromBytes(bytes, lfFold);
        cpu.Pause();
        Report(state, *ed);
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_LoadFromBytesFold70)->Unit(benchmark::kMillisecond)->Iterations(2);

// The folding part of a load: rows as loaded, every row folded at 70, no recording.
void BM_FoldAll70(benchmark::State& state) {
    const std::string& bytes = Sample();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = std::make_unique<TREDaruCore>();
        Configure(*ed, 70);
        BuildRows(*ed, bytes);
        ed->SetRecording(false);
        cpu.Resume();
        ed->FoldAll();
        cpu.Pause();
        Report(state, *ed);
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_FoldAll70)->Unit(benchmark::kMillisecond)->Iterations(2);

// Whole-document re-fold from 70 to 40 columns of a freshly folded sample, once per iteration;
// prepare sets the editor up before the timed part.
template <typename Prepare> void RefoldSample70To40(benchmark::State& state, Prepare prepare) {
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = Folded(Sample(), 70);
        ed->SetDefWrapPos(40);
        prepare(*ed);
        cpu.Resume();
        ed->RefoldAll();
        cpu.Pause();
        Report(state, *ed);
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
}

// Recorded in undo, as the user's width change is.
void BM_Refold70To40(benchmark::State& state) {
    RefoldSample70To40(state, [](TREDaruCore&) {});
}
BENCHMARK(BM_Refold70To40)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same without recording: what folding itself costs.
void BM_Refold70To40Unrecorded(benchmark::State& state) {
    RefoldSample70To40(state, [](TREDaruCore& ed) { ed.SetRecording(false); });
}
BENCHMARK(BM_Refold70To40Unrecorded)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same with change handlers assigned, as the main window assigns them (here they do nothing):
// every rewritten row then passes through the handlers.
void BM_Refold70To40WithHandlers(benchmark::State& state) {
    long long calls = 0;
    RefoldSample70To40(state, [&calls](TREDaruCore& ed) {
        ed.OnBeforeChange = [&calls](int, std::string&, bool&) { ++calls; };
        ed.OnChange = [&calls] { ++calls; };
    });
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Refold70To40WithHandlers)->Unit(benchmark::kMillisecond)->Iterations(2);

// Re-folding at the width the document already has: nothing changes, nothing is recorded.
void BM_RefoldUnchanged70(benchmark::State& state) {
    auto ed = Folded(Sample(), 70);
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state)
        ed->RefoldAll();
    cpu.Report();
    Report(state, *ed);
}
BENCHMARK(BM_RefoldUnchanged70)->Unit(benchmark::kMillisecond)->Iterations(2);

// Joining every folded row back into its paragraph (fold mode off), recorded.
void BM_UnfoldAll(benchmark::State& state) {
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = Folded(Sample(), 70);
        ed->SetOptions(ed->Options() & ~aoAutoFormat);
        cpu.Resume();
        ed->UnfoldAll();
        cpu.Pause();
        Report(state, *ed);
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_UnfoldAll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_UnfoldAllUnrecorded(benchmark::State& state) {
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = Folded(Sample(), 70);
        ed->SetOptions(ed->Options() & ~aoAutoFormat);
        ed->SetRecording(false);
        cpu.Resume();
        ed->UnfoldAll();
        cpu.Pause();
        Report(state, *ed);
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_UnfoldAllUnrecorded)->Unit(benchmark::kMillisecond)->Iterations(2);

// A 10 MB file that is one line: loaded and folded at 70, then re-folded to 40.
void BM_OneLineFold70(benchmark::State& state) {
    OneLine();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = std::make_unique<TREDaruCore>();
        Configure(*ed, 70);
        BuildRows(*ed, OneLine());
        ed->SetRecording(false);
        cpu.Resume();
        ed->FoldAll();
        cpu.Pause();
        Report(state, *ed);
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_OneLineFold70)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OneLineLoadFromBytesFold70(benchmark::State& state) {
    OneLine();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = std::make_unique<TREDaruCore>();
        Configure(*ed, 70);
        cpu.Resume();
        ed->LoadFromBytes(OneLine(), lfFold);
        cpu.Pause();
        Report(state, *ed);
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_OneLineLoadFromBytesFold70)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OneLineRefold70To40(benchmark::State& state) {
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto ed = Folded(OneLine(), 70);
        ed->SetDefWrapPos(40);
        cpu.Resume();
        ed->RefoldAll();
        cpu.Pause();
        Report(state, *ed);
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_OneLineRefold70To40)->Unit(benchmark::kMillisecond)->Iterations(2);

// One character typed in the middle of a 50-row paragraph of a 1,000,000-row document: the row
// rewrite, the fold of the rest of the paragraph and their undo records. Undo between the
// iterations is not timed.
void BM_TypeInLongDocument(benchmark::State& state) {
    TREDaruCore ed;
    Configure(ed, 70);
    // Paragraphs of 50 rows of Japanese prose and ASCII words, until a million rows.
    const std::string& src = Sample();
    std::size_t p = 0;
    std::string para;
    std::string doc;
    while (true) {
        para.clear();
        while (para.size() < 50 * 70 - 200) {
            std::size_t e = src.find('\r', p);
            para.append(src, p, e - p);
            p = e + 2;
            if (p >= src.size()) p = 0;
        }
        doc += para;
        doc += "\r\n";
        if (doc.size() > 1'000'000ull * 70) break;
    }
    BuildRows(ed, doc);
    ed.SetRecording(false);
    ed.FoldAll();
    ed.SetRecording(true);
    ed.ClearUndo();
    // A row in the middle of a paragraph near the middle of the document.
    int row = ed.RowCount() / 2;
    while (row > 0 && !ed.EndsWithCR(row - 1))
        --row;
    int start = row;
    int end = start;
    while (!ed.EndsWithCR(end))
        ++end;
    row = (start + end) / 2;
    state.counters["rows"] = double(ed.RowCount());
    state.counters["paragraph_rows"] = double(end - start + 1);
    const std::string ch = "a";
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const TUndoGroup group(ed);
        std::string s(ed.Rows(row));
        s.insert(10, ch);
        ed.PutRow(row, s, false);
        ed.FoldRow(row);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ed.Undo();
    }
}
BENCHMARK(BM_TypeInLongDocument)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
