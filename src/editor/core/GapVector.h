// A gap buffer of elements: O(1) indexing, amortised O(1) insertion and removal near the last
// change, as folding and whole-document operations need when they walk through the rows.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace kolm {

template <typename T> class GapVector {
public:
    std::size_t size() const { return FData.size() - FGapLen; }
    bool empty() const { return size() == 0; }

    T& operator[](std::size_t i) { return FData[Physical(i)]; }
    const T& operator[](std::size_t i) const { return FData[Physical(i)]; }

    void clear() {
        FData.clear();
        FGapStart = FGapLen = 0;
    }

    void reserve(std::size_t n) {
        if (n > size())
            Grow(n - size());
    }

    void insert(std::size_t pos, T value) {
        assert(pos <= size());
        if (FGapLen == 0)
            Grow(std::max<std::size_t>(16, size()));
        MoveGap(pos);
        FData[FGapStart] = std::move(value);
        ++FGapStart;
        --FGapLen;
    }

    void push_back(T value) { insert(size(), std::move(value)); }

    void erase(std::size_t pos) {
        assert(pos < size());
        MoveGap(pos);
        FData[FGapStart + FGapLen] = T();
        ++FGapLen;
    }

    // Removes the elements from pos to the end.
    void truncate(std::size_t pos) {
        while (size() > pos)
            erase(size() - 1);
    }

#ifdef KOLM_CHECKS
    bool Check() const { return FGapStart + FGapLen <= FData.size(); }
#endif

private:
    std::size_t Physical(std::size_t i) const {
        assert(i < size());
        return i < FGapStart ? i : i + FGapLen;
    }

    void MoveGap(std::size_t pos) {
        if (FGapLen == 0) {
            // Nothing to move, and moving an element onto itself would empty it.
            FGapStart = pos;
        } else if (pos < FGapStart) {
            // Elements [pos, gapStart) move to the gap's end.
            std::size_t n = FGapStart - pos;
            for (std::size_t k = 0; k < n; ++k)
                FData[FGapStart + FGapLen - 1 - k] = std::move(FData[FGapStart - 1 - k]);
            FGapStart = pos;
        } else if (pos > FGapStart) {
            std::size_t n = pos - FGapStart;
            for (std::size_t k = 0; k < n; ++k)
                FData[FGapStart + k] = std::move(FData[FGapStart + FGapLen + k]);
            FGapStart = pos;
        }
    }

    void Grow(std::size_t extra) {
        // Moving the gap to the end makes the new space simply extend it.
        MoveGap(size());
        FData.resize(FData.size() + extra);
        FGapLen += extra;
    }

    std::vector<T> FData;
    std::size_t FGapStart = 0;
    std::size_t FGapLen = 0;
};

} // namespace kolm
