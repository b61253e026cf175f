// Opening and saving the 100 MB sample as the window does it now, with the encoding found out: the
// code page sample (the UTF-8 check stops at its first bytes) and a UTF-8 copy of it (checked,
// converted to the code page and back on saving), each beside the plain load of the code page file
// that opening was before. Folding at 70 columns, as the window opens at that width.
#include <editor/core/EncodedFile.h>

#include "ProcessCpu.h"
#include "Utf8Sample.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr double kSampleBytes = 104857618.0;

const std::string& Utf8Sample() {
    return kolm::bench::Utf8SamplePath();
}

std::unique_ptr<kolm::TREDaruCore> Editor() {
    auto ed = std::make_unique<kolm::TREDaruCore>();
    ed->SetDefWrapPos(70);
    ed->SetOptions(kolm::aoWordWrap | kolm::aoJpnBanBreak);
    return ed;
}

// Before: the code page file loaded as it is.
void BM_OpenPlain(benchmark::State& state) {
    const auto flags = std::uint8_t(state.range(0));
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        auto ed = Editor();
        ed->LoadFromFile(KOLM_SAMPLE, flags);
        benchmark::DoNotOptimize(ed->RowCount());
        cpu.Pause();
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
    state.SetBytesProcessed(std::int64_t(double(state.iterations()) * kSampleBytes));
}
BENCHMARK(BM_OpenPlain)->Arg(0)->Arg(kolm::lfFold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenEncoded(benchmark::State& state, bool utf8) {
    const std::string path = utf8 ? Utf8Sample() : std::string(KOLM_SAMPLE);
    const auto flags = std::uint8_t(state.range(0));
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        auto ed = Editor();
        const kolm::TLoadedFile r = kolm::LoadEncodedFile(*ed, path, flags);
        if (r.Encoding.Unconverted || (r.Encoding.Encoding == kolm::TEncoding::Utf8) != utf8) {
            state.SkipWithError("the sample did not open as expected");
            return;
        }
        benchmark::DoNotOptimize(ed->RowCount());
        cpu.Pause();
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
    state.SetBytesProcessed(std::int64_t(double(state.iterations()) * kSampleBytes));
}
BENCHMARK_CAPTURE(BM_OpenEncoded, Cp932, false)
    ->Arg(0)
    ->Arg(kolm::lfFold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenEncoded, Utf8, true)
    ->Arg(0)
    ->Arg(kolm::lfFold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Saving: the code page rows as they are, and the UTF-8 copy converted back, to a file.
void BM_SaveEncoded(benchmark::State& state, bool utf8) {
    auto ed = Editor();
    const kolm::TLoadedFile r = kolm::LoadEncodedFile(*ed, utf8 ? Utf8Sample() : std::string(KOLM_SAMPLE), 0);
    const std::string out = std::string(KOLM_SAMPLE) + ".saved";
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        if (utf8) {
            const kolm::TEncodedText t = kolm::EncodeDocument(*ed, 0, r.Encoding, r.Encoding);
            kolm::WriteWholeFile(out, t.Bytes);
        } else {
            ed->SaveToFile(out, 0);
        }
    }
    cpu.Report();
    std::remove(out.c_str());
    state.SetBytesProcessed(std::int64_t(double(state.iterations()) * kSampleBytes));
}
BENCHMARK_CAPTURE(BM_SaveEncoded, Cp932, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveEncoded, Utf8, true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
