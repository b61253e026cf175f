/*
 * Estimates the memory held by the recorded pages, counting reserved capacity rather than used
 * size.
 */
#include "PageList.h"

namespace kolm::print {

std::size_t TMetaFileList::MemoryUse() const {
    std::size_t n = FPages.capacity() * sizeof(TPage);
    for (const TPage& p : FPages) {
        n += p.Items.capacity() * sizeof(TDrawItem) + p.Texts.capacity() * sizeof(std::string);
        // Texts up to 15 bytes are taken as stored inside the string object, already counted
        // above.
        for (const std::string& t : p.Texts)
            n += t.capacity() > 15 ? t.capacity() : 0;
    }
    return n;
}

} // namespace kolm::print
