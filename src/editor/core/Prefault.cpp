// Prefaulting of large buffers.
#include "Prefault.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace kolm {

void PrefaultForWriting(void* p, std::size_t n) {
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (std::uintptr_t(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(p) + n) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); // older kernels: no effect
#else
    (void)p;
    (void)n;
#endif
}

namespace {
unsigned Helpers(std::size_t jobs) {
    return unsigned(std::min<std::size_t>({8, std::max(1u, std::thread::hardware_concurrency()), jobs}));
}

// Runs work(t) for t in [0, threads), on threads of their own where they start.
template <class Work> void OnThreads(unsigned threads, Work&& work) {
    std::vector<std::thread> pool;
    unsigned started = 1;
    try {
        for (; started < threads; ++started)
            pool.emplace_back(work, started);
    } catch (const std::system_error&) {
        // This thread does the share of the threads that did not start.
    }
    work(0);
    for (unsigned t = started; t < threads; ++t)
        work(t);
    for (auto& th : pool)
        th.join();
}
} // namespace

void FreeInBackground(void* p) {
    try {
        std::thread([p] { ::operator delete(p); }).detach();
    } catch (const std::system_error&) {
        ::operator delete(p);
    }
}

void ParallelFor(std::size_t n, std::size_t grain,
                 const std::function<void(std::size_t, std::size_t)>& body) {
    const unsigned threads = Helpers(n / std::max<std::size_t>(grain, 1));
    if (threads <= 1) {
        if (n > 0) body(0, n);
        return;
    }
    OnThreads(threads, [&](unsigned t) { body(n * t / threads, n * (t + 1) / threads); });
}

void PrefaultInParallel(const std::vector<TMemoryRange>& ranges) {
    // Pieces of about 4 MB, taken in turn by up to 8 threads.
    constexpr std::size_t Piece = std::size_t(4) << 20;
    std::vector<TMemoryRange> pieces;
    std::size_t total = 0;
    for (const TMemoryRange& r : ranges) {
        for (std::size_t at = 0; at < r.Size; at += Piece)
            pieces.push_back({static_cast<char*>(r.Data) + at, std::min(Piece, r.Size - at)});
        total += r.Size;
    }
    const unsigned threads = total >= 2 * Piece ? Helpers(pieces.size()) : 1;
    OnThreads(threads, [&pieces, threads](unsigned t) {
        for (std::size_t i = t; i < pieces.size(); i += threads)
            PrefaultForWriting(pieces[i].Data, pieces[i].Size);
    });
}

} // namespace kolm
