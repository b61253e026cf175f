// The slot array of the undo buffer: large blocks, so that recording millions of records costs few
// allocations, with O(1) indexing, adding and removing at the back and removing at the front.
// T is trivially copyable and all zero bytes is an empty slot. Slots from the high-water mark of
// writing on are empty whatever their bytes, so a block that was never written is not allocated,
// fresh blocks come zeroed from calloc, and recording into fresh memory writes it without reading
// it first (a read of an untouched page maps the zero page, and the write then faults again).
#pragma once

#include "Prefault.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kolm {

template <typename T, unsigned Shift> class TUndoSlots {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

public:
    static constexpr std::size_t BlockSize = std::size_t(1) << Shift;
    static constexpr std::size_t SpareBlocks = 4;

    TUndoSlots() = default;
    TUndoSlots(const TUndoSlots&) = delete;
    TUndoSlots& operator=(const TUndoSlots&) = delete;
    ~TUndoSlots() {
        for (T* b : FBlocks)
            std::free(b);
        for (T* b : FSpare)
            std::free(b);
    }

    std::size_t Size() const { return FSize; }

    // Slot i, or nullptr when it is known to be empty.
    const T* Find(std::size_t i) const {
        if (i >= FWritten) return nullptr;
        const std::size_t j = FHead + i;
        const T* b = FBlocks[j >> Shift];
        return b ? b + (j & (BlockSize - 1)) : nullptr;
    }
    T* Find(std::size_t i) { return const_cast<T*>(std::as_const(*this).Find(i)); }

    // Slot i for writing.
    T& At(std::size_t i) {
        const std::size_t j = FHead + i;
        T*& b = FBlocks[j >> Shift];
        if (!b) b = NewBlock(i >= BlockSize); // past the first block: a large recording
        for (; FWritten <= i; ++FWritten)
            if (T* s = Raw(FWritten)) *s = T();
        return b[j & (BlockSize - 1)];
    }

    // Adds empty slots at the back.
    void Grow(std::size_t n) {
        if (n <= FSize) return;
        const std::size_t blocks = (FHead + n + BlockSize - 1) >> Shift;
        if (blocks > FBlocks.size()) FBlocks.resize(blocks, nullptr);
        FSize = n;
    }
    void PushBack() { Grow(FSize + 1); }

    // Removes the last slot; the caller has freed what it held.
    void PopBack() {
        --FSize;
        if (FWritten > FSize) FWritten = FSize;
        while (FBlocks.size() > 1 && FHead + FSize <= (FBlocks.size() - 1) << Shift) {
            Release(FBlocks.back());
            FBlocks.pop_back();
        }
    }

    // Removes slot 0, the caller having freed what it held; the others move down by one.
    void PopFront() {
        --FSize;
        if (FWritten > 0) --FWritten;
        if (++FHead == BlockSize) {
            Release(FBlocks.front());
            FBlocks.erase(FBlocks.begin());
            FHead = 0;
        }
    }

    // Empties every slot, keeping their number.
    void EmptyAll() {
        for (T*& b : FBlocks) {
            Release(b);
            b = nullptr;
        }
        FWritten = 0;
    }

private:
    T* Raw(std::size_t i) {
        const std::size_t j = FHead + i;
        T* b = FBlocks[j >> Shift];
        return b ? b + (j & (BlockSize - 1)) : nullptr;
    }
    T* NewBlock(bool bulk) {
        if (!FSpare.empty()) {
            T* b = FSpare.back();
            FSpare.pop_back();
            std::memset(static_cast<void*>(b), 0, BlockSize * sizeof(T));
            return b;
        }
        if (bulk) return static_cast<T*>(NewMappedBlock(BlockSize * sizeof(T), true));
        void* p = std::calloc(BlockSize, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void Release(T* b) {
        if (!b) return;
        if (FSpare.size() < SpareBlocks)
            FSpare.push_back(b);
        else
            std::free(b);
    }

    std::vector<T*> FBlocks; // nullptr: a block with every slot empty
    std::vector<T*> FSpare;
    std::size_t FHead = 0; // slot 0 within the first block
    std::size_t FSize = 0;
    std::size_t FWritten = 0; // slots from here on are empty
};

} // namespace kolm
