// The context table of undo records.
#include "UndoContext.h"

#include <algorithm>

namespace kolm {

// Hands out entries by index, freed ones first and else the next at the end of the blocks, each
// starting with one reference, until Release counts it down to zero.
std::uint32_t TUndoContextTable::AddNew(const TUndoContext& c) {
    std::uint32_t index;
    if (!FFree.empty()) {
        index = FFree.back();
        FFree.pop_back();
    } else {
        if (FCount == FBlocks.size() * BlockSize)
            FBlocks.push_back(std::make_unique_for_overwrite<TEntry[]>(BlockSize));
        index = FCount++;
    }
    Entry(index) = {c, 1};
    FRecent[c.Kind() & 3] = index;
    return index;
}

void TUndoContextTable::Release(std::uint32_t index) {
    TEntry& e = Entry(index);
    if (--e.Refs > 0) return;
    FFree.push_back(index);
    // A freed index left here could let Add match the old context and share an entry already on
    // the free list.
    for (std::uint32_t& r : FRecent)
        if (r == index) r = None;
}

void TUndoContextTable::Clear() {
    FBlocks.clear();
    FCount = 0;
    FFree.clear();
    std::fill(std::begin(FRecent), std::end(FRecent), None);
}

} // namespace kolm
