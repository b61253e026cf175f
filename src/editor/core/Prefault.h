// Blocks of fresh memory for large recordings, mapped before they are written.
#pragma once

#include <cstddef>

namespace kolm {

// A zeroed block of n bytes with all its pages mapped, to be freed with std::free; throws
// std::bad_alloc. It is mapped with one request for all its pages, which costs less than a fault
// per page. A recording that fills one block after another (a whole-document change) needs the
// next one at once: with `more` (blocks of this size follow), a thread of its own maps the next
// one ahead, and the caller finds it ready instead of waiting for the kernel (one block of each
// such size stays mapped, unused, until it is asked for: 3 MiB for the undo buffer's two sizes).
void* NewMappedBlock(std::size_t n, bool more);

} // namespace kolm
