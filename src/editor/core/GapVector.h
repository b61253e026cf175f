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
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kolm {

// Element types whose objects may change address by a copy of their bytes, the old bytes then
// left as raw storage (no destructor run for them). For such elements the buffer moves its gap
// with one memmove and grows with realloc, which for a large block remaps its pages in place of
// copying them: growing a list of millions of records costs a few milliseconds, not one step per
// element. A type that holds no pointer into itself and no address of itself elsewhere can opt in.
template <typename T> inline constexpr bool RelocatableByBytes = std::is_trivially_copyable_v<T>;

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
        std::free(FData);
    }

    std::size_t size() const { return FCap - FGapLen; }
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

    // Moves the n elements from slot `from` on to the raw slots from `to` on (the ranges may
    // overlap), keeping their order.
    void RelocateRange(std::size_t from, std::size_t to, std::size_t n) {
        if constexpr (RelocatableByBytes<T>) {
            if (n)
                std::memmove(static_cast<void*>(FData + to), static_cast<const void*>(FData + from),
                             n * sizeof(T));
        } else if (to < from) {
            for (std::size_t k = 0; k < n; ++k)
                Relocate(from + k, to + k);
        } else {
            for (std::size_t k = n; k-- > 0;)
                Relocate(from + k, to + k);
        }
    }

    void MoveGap(std::size_t pos) {
        if (FGapLen == 0) {
            FGapStart = pos;
        } else if (pos < FGapStart) {
            // Elements [pos, gapStart) move to the gap's end.
            RelocateRange(pos, pos + FGapLen, FGapStart - pos);
            FGapStart = pos;
        } else if (pos > FGapStart) {
            RelocateRange(FGapStart + FGapLen, FGapStart, pos - FGapStart);
            FGapStart = pos;
        }
    }

    static T* Allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        void* p = std::malloc(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    // A larger gap where the gap is: the elements before it keep their indexes, the ones after it
    // go to the end of the new storage.
    void Grow(std::size_t extra) {
        const std::size_t cap = size() + std::max(extra, FGapLen);
        const std::size_t start = FGapStart;
        const std::size_t tail = size() - start;
        if constexpr (RelocatableByBytes<T>) {
            void* data = std::realloc(static_cast<void*>(FData), cap * sizeof(T));
            if (!data) throw std::bad_alloc();
            FData = static_cast<T*>(data);
            RelocateRange(FCap - tail, cap - tail, tail);
        } else {
            T* data = Allocate(cap);
            for (std::size_t k = 0; k < start; ++k) {
                ::new (static_cast<void*>(data + k)) T(std::move(FData[k]));
                std::destroy_at(FData + k);
            }
            for (std::size_t k = 0; k < tail; ++k) {
                T* from = FData + (FCap - tail) + k;
                ::new (static_cast<void*>(data + (cap - tail) + k)) T(std::move(*from));
                std::destroy_at(from);
            }
            std::free(FData);
            FData = data;
        }
        FCap = cap;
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
