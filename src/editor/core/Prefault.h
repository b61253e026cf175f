// Prefaulting of large buffers: undo recordings and the row lists of big documents.
#pragma once

#include <cstddef>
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

} // namespace kolm
