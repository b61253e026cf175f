// Prefaulting of large buffers: undo recordings of big changes.
#pragma once

#include <cstddef>

namespace kolm {

// Asks the kernel to map all pages of [p, p + n) at once before they are written: recording a
// whole-document change fills them anyway, and one request costs less than a fault per page.
void PrefaultForWriting(void* p, std::size_t n);

} // namespace kolm
