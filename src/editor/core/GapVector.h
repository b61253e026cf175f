// A gap buffer of elements: O(1) indexing, amortised O(1) insertion and removal near the last
// change, as folding and whole-document operations need when they walk through the rows.
//
// The gap is raw storage: an element exists only while it is in the buffer. Growing a buffer of
// millions of rows therefore writes only the elements it moves, and the new gap's memory is first
// touched when rows fill it.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace kolm {

template <typename T> class GapVector {
public:
    GapVector() = default;
    GapVector(const GapVector&) = delete;
    GapVector& operator=(const GapVector&) = delete;
    GapVector(GapVector&& o) noexcept { Swap(o); }
    GapVector& operator=(GapVector&& o) noexcept {
        if (this != &o) {
            GapVector gone(std::move(*this));
            Swap(o);
        }
        return *this;
    }
    ~GapVector() {
        clear();
        ::operator delete(FData);
    }

    std::size_t size() const { return FCap - FGapLen; }
    std::size_t capacity() const { return FCap; }
    bool empty() const { return size() == 0; }

    T& operator[](std::size_t i) { return FData[Physical(i)]; }
    const T& operator[](std::size_t i) const { return FData[Physical(i)]; }

    // Destroys every element; the storage stays for reuse.
    void clear() {
        std::destroy(FData, FData + FGapStart);
        std::destroy(FData + FGapStart + FGapLen, FData + FCap);
        FGapStart = 0;
        FGapLen = FCap;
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
        ::new (static_cast<void*>(FData + FGapStart)) T(std::move(value));
        ++FGapStart;
        --FGapLen;
    }

    void push_back(T value) { insert(size(), std::move(value)); }

    void erase(std::size_t pos) {
        assert(pos < size());
        MoveGap(pos);
        std::destroy_at(FData + FGapStart + FGapLen);
        ++FGapLen;
    }

    // Removes the elements from pos to the end.
    void truncate(std::size_t pos) {
        while (size() > pos)
            erase(size() - 1);
    }

#ifdef KOLM_CHECKS
    bool Check() const { return FGapStart + FGapLen <= FCap; }
#endif

private:
    std::size_t Physical(std::size_t i) const {
        assert(i < size());
        return i < FGapStart ? i : i + FGapLen;
    }

    // Moves the element in slot `from` into the raw slot `to`; `from` is raw afterwards.
    void Relocate(std::size_t from, std::size_t to) {
        ::new (static_cast<void*>(FData + to)) T(std::move(FData[from]));
        std::destroy_at(FData + from);
    }

    void MoveGap(std::size_t pos) {
        if (FGapLen == 0) {
            FGapStart = pos;
        } else if (pos < FGapStart) {
            // Elements [pos, gapStart) move to the gap's end, the last one first.
            const std::size_t n = FGapStart - pos;
            for (std::size_t k = 0; k < n; ++k)
                Relocate(FGapStart - 1 - k, FGapStart + FGapLen - 1 - k);
            FGapStart = pos;
        } else if (pos > FGapStart) {
            const std::size_t n = pos - FGapStart;
            for (std::size_t k = 0; k < n; ++k)
                Relocate(FGapStart + FGapLen + k, FGapStart + k);
            FGapStart = pos;
        }
    }

    // A larger gap where the gap is: the elements before it keep their indexes, the ones after it
    // go to the end of the new storage.
    void Grow(std::size_t extra) {
        const std::size_t cap = size() + std::max(extra, FGapLen);
        T* data = static_cast<T*>(::operator new(cap * sizeof(T)));
        const std::size_t count = size();
        const std::size_t start = FGapStart;
        const std::size_t tail = count - start;
        for (std::size_t k = 0; k < count; ++k) {
            T* from = FData + Physical(k);
            T* to = k < start ? data + k : data + (cap - tail) + (k - start);
            ::new (static_cast<void*>(to)) T(std::move(*from));
            std::destroy_at(from);
        }
        ::operator delete(FData);
        FData = data;
        FCap = cap;
        FGapStart = start;
        FGapLen = cap - start - tail;
    }

    void Swap(GapVector& o) noexcept {
        std::swap(FData, o.FData);
        std::swap(FCap, o.FCap);
        std::swap(FGapStart, o.FGapStart);
        std::swap(FGapLen, o.FGapLen);
    }

    T* FData = nullptr;
    std::size_t FCap = 0;
    std::size_t FGapStart = 0;
    std::size_t FGapLen = 0;
};

} // namespace kolm
