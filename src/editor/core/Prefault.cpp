// Prefaulting of large buffers.
#include "Prefault.h"

#include <cstdint>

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

} // namespace kolm
