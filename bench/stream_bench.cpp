// Loading and saving the 100 MB sample: plain load from the file and from memory, the peak memory of
// a load, and plain saving.
#include <editor/core/REDaruCore.h>

#include "FreshProcess.h"
#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadSample() {
    std::ifstream in(KOLM_SAMPLE, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

long StatusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
    return -1;
}

void BM_LoadFile(benchmark::State& state) {
    const auto flags = std::uint8_t(state.range(0));
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        auto ed = std::make_unique<kolm::TREDaruCore>();
        ed->LoadFromFile(KOLM_SAMPLE, flags);
        benchmark::DoNotOptimize(ed->RowCount());
        cpu.Pause();
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 104857618);
}
BENCHMARK(BM_LoadFile)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadBytes(benchmark::State& state) {
    const std::string bytes = ReadSample();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        auto ed = std::make_unique<kolm::TREDaruCore>();
        ed->LoadFromBytes(bytes, 0);
        benchmark::DoNotOptimize(ed->RowCount());
        cpu.Pause();
        ed.reset();
        cpu.Resume();
    }
    cpu.Report();
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak memory of one plain load is measured in a fresh copy of this program (started with
// KOLM_STREAM_PEAK_FD set), so that no memory freed by earlier benchmarks is reused: it reports the
// growth of its resident-set high-water mark over the resident set before the load, and the time of
// that first load of the process.
const bool PeakChild = [] {
    const char* fd = std::getenv("KOLM_STREAM_PEAK_FD");
    if (!fd) return false;
    const long before = StatusKiB("VmRSS");
    {
        const auto start = std::chrono::steady_clock::now();
        kolm::TREDaruCore ed;
        ed.LoadFromFile(KOLM_SAMPLE, 0);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const long report[3] = {StatusKiB("VmHWM") - before, StatusKiB("VmHWM"), long(ms.count())};
        (void)!::write(std::atoi(fd), report, sizeof report);
    }
    ::_exit(0);
}();

void BM_LoadFilePeakMemory(benchmark::State& state) {
    long report[3] = {0, 0, 0};
    for (auto _ : state) {
        const bool got = kolm::bench::MeasureInFreshProcess("KOLM_STREAM_PEAK_FD", report, sizeof report);
        if (!got) {
            state.SkipWithError("the measuring process did not report");
            return;
        }
    }
    state.counters["growth_MiB"] = double(report[0]) / 1024.0;
    state.counters["growth_per_file_byte"] = double(report[0]) * 1024.0 / 104857618.0;
    state.counters["peak_rss_MiB"] = double(report[1]) / 1024.0;
    state.counters["first_load_ms"] = double(report[2]);
}
BENCHMARK(BM_LoadFilePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveBytes(benchmark::State& state) {
    kolm::TREDaruCore ed;
    ed.LoadFromFile(KOLM_SAMPLE, 0);
    const auto flags = std::uint8_t(state.range(0));
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        std::string out = ed.SaveToBytes(flags);
        benchmark::DoNotOptimize(out.data());
    }
    cpu.Report();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 104857618);
}
BENCHMARK(BM_SaveBytes)->Arg(0)->Arg(34)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole save to a file: temporary file, write, sync to disk and rename.
void BM_SaveFile(benchmark::State& state) {
    kolm::TREDaruCore ed;
    ed.LoadFromFile(KOLM_SAMPLE, 0);
    const std::string path = std::string(KOLM_SAMPLE) + ".saved";
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state)
        ed.SaveToFile(path, 0);
    cpu.Report();
    std::remove(path.c_str());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 104857618);
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
