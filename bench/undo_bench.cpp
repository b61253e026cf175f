// Recording into the undo buffer: about 3 million records in one group, the size of a whole-document
// re-fold of the 100 MB sample, into a fresh buffer (cold memory) and into one that was cleared;
// and a million records of a group each.
#include <editor/core/UndoBuff.h>

#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

using namespace kolm;

namespace {

constexpr int Paragraphs = 510'000;
constexpr std::size_t ParagraphBytes = 210;

// Row text of code page 932 prose: double-byte characters with some ASCII words.
const std::string& Source() {
    static const std::string text = [] {
        std::minstd_rand rnd(7);
        std::string s;
        s.reserve(Paragraphs * ParagraphBytes + 64);
        while (s.size() < Paragraphs * ParagraphBytes) {
            if (rnd() % 8 == 0) {
                s += " word ";
            } else {
                s.push_back(char(0x82 + rnd() % 2));
                s.push_back(char(0x9F + rnd() % 80));
            }
        }
        return s;
    }();
    return text;
}

struct TAttrs {
    TRowAttr Old;
    TRowAttr New;
    TAttrs() {
        Old.WrapPos = 40;
        Old.Color = 1;
        New = Old;
        New.Dirty = 1;
    }
};

// Records as a re-fold from 70 to 40 columns makes them, each paragraph's rows being pieces of one
// text: the old rows rewritten to the new ones (each record keeping its old row), then the rows the
// paragraph gained inserted.
void RecordRefold(TUndoBuff& buff) {
    const std::string_view src = Source();
    const TAttrs a;
    int row = 0;
    for (int p = 0; p < Paragraphs; ++p) {
        const std::string_view para = src.substr(std::size_t(p) * ParagraphBytes, ParagraphBytes);
        const std::size_t oldRows = (para.size() + 69) / 70;
        const std::size_t newRows = (para.size() + 39) / 40;
        for (std::size_t k = 0; k < newRows; ++k, ++row) {
            if (k < oldRows)
                buff.Record(1, row, {3, 5}, TUndoKind::RowChanged, para.substr(k * 70, 70), &a.Old, &a.New);
            else
                buff.Record(1, row, {3, 5}, TUndoKind::RowInserted, {}, nullptr, &a.New);
        }
    }
}

// The same number of records with texts unrelated to each other: rows of 70 bytes rewritten, or
// rows of 30 bytes deleted.
void RecordScattered(TUndoBuff& buff) {
    const std::string_view src = Source();
    const TAttrs a;
    const int records = Paragraphs * 6;
    for (int i = 0; i < records; ++i) {
        const std::size_t at = std::size_t(i) * 97 % (src.size() - 70);
        if (i % 8 < 5)
            buff.Record(1, i, {3, 5}, TUndoKind::RowChanged, src.substr(at, 70), &a.Old, &a.New);
        else
            buff.Record(1, i, {3, 5}, TUndoKind::RowDeleted, src.substr(at, 30), &a.Old, nullptr);
    }
}

// One group per row, as commands that rewrite rows one SetRow at a time make them.
void RecordRowGroups(TUndoBuff& buff) {
    const std::string_view src = Source();
    const TAttrs a;
    const int records = Paragraphs * 2;
    for (int i = 0; i < records; ++i) {
        const std::size_t at = std::size_t(i) * 97 % (src.size() - 70);
        buff.Record(i, i, {3, i}, TUndoKind::RowChanged, src.substr(at, 50), &a.Old, &a.New);
    }
}

void Cold(benchmark::State& state, void (*record)(TUndoBuff&)) {
    Source();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto buff = std::make_unique<TUndoBuff>();
        cpu.Resume();
        record(*buff);
        cpu.Pause();
        state.counters["records"] = buff->Pos();
        buff.reset();
        cpu.Resume();
    }
    cpu.Report();
}

void Warm(benchmark::State& state, void (*record)(TUndoBuff&)) {
    Source();
    TUndoBuff buff;
    record(buff);
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        buff.Clear();
        cpu.Resume();
        record(buff);
    }
    cpu.Report();
    state.counters["records"] = buff.Pos();
}

void BM_RecordRefoldCold(benchmark::State& state) {
    Cold(state, RecordRefold);
}
void BM_RecordRefoldWarm(benchmark::State& state) {
    Warm(state, RecordRefold);
}
void BM_RecordScatteredCold(benchmark::State& state) {
    Cold(state, RecordScattered);
}
void BM_RecordScatteredWarm(benchmark::State& state) {
    Warm(state, RecordScattered);
}
void BM_RecordRowGroupsCold(benchmark::State& state) {
    Cold(state, RecordRowGroups);
}
BENCHMARK(BM_RecordRefoldCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordRefoldWarm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordScatteredCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordScatteredWarm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordRowGroupsCold)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
