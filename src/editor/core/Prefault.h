// Prefaulting of large buffers: undo recordings and the row lists of big documents.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace kolm {

// Asks the kernel to map all pages of [p, p + n) at once before they are written: recording a
// whole-document change fills them anyway, and one request costs less than a fault per page.
void PrefaultForWriting(void* p, std::size_t n);

struct TMemoryRange {
    void* Data;
    std::size_t Size;
};
// The same for many ranges, or a large one, shared out among a few threads: mapping fresh memory
// is most of the cost of filling it, and the kernel does it for several threads at once.
void PrefaultInParallel(const std::vector<TMemoryRange>& ranges);

// Frees storage of ::operator new on another thread: giving a big buffer back to the system takes
// long, and nothing waits for it.
void FreeInBackground(void* p);

// Runs body(begin, end) over [0, n) in ranges of at least `grain` on up to 8 threads, this one
// among them; returns when all are done. body must not throw.
void ParallelFor(std::size_t n, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body);

} // namespace kolm
