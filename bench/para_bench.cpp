// Paragraph commands and fold-mode switches over the whole 100 MB sample: the window-edge mode to
// none and back, the text sort, duplicate deletion, reversing and the number sort.
#include <app/para/FoldMode.h>
#include <app/para/ParaCommands.h>
#include <editor/core/REDaruCore.h>

#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Used both as the fold width at loading and as the width given to SwitchFoldMode, so switching
// back folds at the width the document started with.
constexpr int kWindowColumns = 80;

// Says yes to every question and shows nothing.
class TYesUi : public kolm::para::IParaUi {
public:
    // Agreeing each time lets a command that asks for confirmation go on without a user.
    bool Ask(const std::string&) override { return true; }
    // Returns a value whatever the prompt, so a command never sees an empty optional here.
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        return "1";
    }
    // Counted instead of shown; BM_NumAscend reports the total as a counter.
    void Message(const std::string&) override { ++Messages; }
    void Beep() override {}
    int Messages = 0;
};

const std::string& Sample() {
    // Read once, on the first call, and shared by reference afterwards, so later loads do no file
    // reading. Binary mode keeps the CR LF pairs as they are in the file.
    static const std::string bytes = [] {
        std::ifstream in(KOLM_SAMPLE, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return bytes;
}

std::unique_ptr<kolm::TREDaruCore> LoadSample(bool folded) {
    auto ed = std::make_unique<kolm::TREDaruCore>();
    // Width and options are set before loading because lfFold folds during the load itself.
    ed->SetDefWrapPos(kWindowColumns);
    // An unfolded document needs both halves: automatic folding off here and no lfFold below.
    if (!folded) ed->SetOptions(ed->Options() & ~kolm::aoAutoFormat);
    ed->LoadFromBytes(Sample(), folded ? kolm::lfFold : 0);
    return ed;
}

void BM_FoldModeWindowToNoneAndBack(benchmark::State& state) {
    TYesUi ui;
    auto ed = LoadSample(true);
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        // Mode 0 is no folding and mode 1 the window edge. Each iteration ends in the mode it
        // began in, so the next one starts from a folded document again.
        kolm::para::SwitchFoldMode(*ed, ui, 0, kWindowColumns);
        kolm::para::SwitchFoldMode(*ed, ui, 1, kWindowColumns);
        benchmark::DoNotOptimize(ed->RowCount());
    }
    cpu.Report();
    state.counters["rows"] = double(ed->RowCount());
}
BENCHMARK(BM_FoldModeWindowToNoneAndBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The editor's own join and re-fold alone, to tell the switches' share from the fold engine's.
void BM_CoreUnfoldAllRefoldAll(benchmark::State& state) {
    auto ed = LoadSample(true);
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        // The option goes off before the rows are joined and on again before the re-fold, which
        // leaves the document folded for the next iteration.
        ed->SetOptions(ed->Options() & ~kolm::aoAutoFormat);
        ed->UnfoldAll();
        ed->SetOptions(ed->Options() | kolm::aoAutoFormat);
        ed->RefoldAll();
        benchmark::DoNotOptimize(ed->RowCount());
    }
    cpu.Report();
}
BENCHMARK(BM_CoreUnfoldAllRefoldAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One run of a command on a freshly loaded document per iteration; loading is not timed.
template <typename Command> void RunOnSample(benchmark::State& state, bool folded, Command command) {
    TYesUi ui;
    std::unique_ptr<kolm::TREDaruCore> ed;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        // Frees the previous document before the next is loaded, so two copies of the sample are
        // not held at once, and does so while the CPU count is paused.
        ed.reset();
        ed = LoadSample(folded);
        cpu.Resume();
        // The mode passed has to match how LoadSample prepared the document: 1 when folded, 0 when
        // not.
        command(*ed, ui, folded ? 1 : 0);
        benchmark::DoNotOptimize(ed->RowCount());
    }
    cpu.Report();
    // Read from the last iteration's document after the command, so it shows the rows the command
    // left.
    state.counters["rows"] = double(ed->RowCount());
}

void BM_StrAscend(benchmark::State& state) {
    RunOnSample(state, state.range(0) != 0, kolm::para::StrAscend);
}
// Argument 0 sorts the unfolded document, argument 1 the folded one.
BENCHMARK(BM_StrAscend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ToolDeleteDuplicate(benchmark::State& state) {
    RunOnSample(state, state.range(0) != 0, kolm::para::ToolDeleteDuplicate);
}
BENCHMARK(BM_ToolDeleteDuplicate)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_UpsideDown(benchmark::State& state) {
    RunOnSample(state, false, kolm::para::UpsideDown);
}
BENCHMARK(BM_UpsideDown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The number sort on as many paragraphs as the sample has, each a decimal number.
void BM_NumAscend(benchmark::State& state) {
    static const std::string numbers = [] {
        std::string out;
        // The xorshift state must not be zero, or every following value would be zero as well. A
        // constant start makes the numbers the same in each run.
        std::uint64_t x = 88172645463325252ULL;
        for (int i = 0; i < 969353; ++i) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            // The cast to a signed type comes before the subtraction, otherwise values below
            // 1000000 would wrap round. The whole part runs from -1000000 to 999999. With x %
            // 2000000 at 1234567 the line is "234567.567"; with 999433 it is "-567.433".
            out +=
                std::to_string(std::int64_t(x % 2000000) - 1000000) + "." + std::to_string(x % 1000) + "\r\n";
        }
        return out;
    }();
    TYesUi ui;
    std::unique_ptr<kolm::TREDaruCore> ed;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        ed = std::make_unique<kolm::TREDaruCore>();
        // Prepared as LoadSample(false) does it, but from the generated numbers; this stays
        // outside the measured CPU time.
        ed->SetOptions(ed->Options() & ~kolm::aoAutoFormat);
        ed->LoadFromBytes(numbers, 0);
        cpu.Resume();
        kolm::para::NumAscend(*ed, ui, 0);
        benchmark::DoNotOptimize(ed->RowCount());
    }
    cpu.Report();
    // A total over all iterations, not an average.
    state.counters["messages"] = ui.Messages;
}
BENCHMARK(BM_NumAscend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
