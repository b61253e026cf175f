// Whole-process CPU time over a benchmark's timed region, reported as the counter "proc_cpu_s" (seconds
// per iteration) beside the library's own CPU column, which counts only the thread that runs the
// benchmark. Work on other threads (the toolkit's own, the sort keys of many paragraphs) shows in the
// counter alone.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

namespace kolm::bench {

inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Made just before the benchmark loop and reported right after it; Pause and Resume stand for the
// state's PauseTiming and ResumeTiming, so the untimed parts are left out of both figures.
class TProcessCpu {
public:
    explicit TProcessCpu(benchmark::State& state) : FState(state), FStart(ProcessCpuSeconds()) {}

    void Pause() {
        FState.PauseTiming();
        FTotal += ProcessCpuSeconds() - FStart;
    }
    void Resume() {
        FStart = ProcessCpuSeconds();
        FState.ResumeTiming();
    }
    // Ends the count; call once, after the loop.
    void Report() {
        FTotal += ProcessCpuSeconds() - FStart;
        FState.counters["proc_cpu_s"] = benchmark::Counter(FTotal, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& FState;
    double FStart = 0;
    double FTotal = 0;
};

} // namespace kolm::bench
