/*
 * Keeps all row bytes and the row offsets in two gap buffers whose gaps sit at the same row. An
 * insert, replace or erase first brings the gap next to its row through MoveGap, then only shifts
 * the gap's edges, so other rows need no offset updates. GrowText and GrowIndex widen the gaps
 * beforehand where room is short. Any of these steps may move bytes or reallocate, so text that
 * lies in the buffer itself needs separate handling.
 */
#include "RowTexts.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace kolm {

namespace {

// Under AddressSanitizer the gap is poisoned, so that a view kept across a change and now
// pointing into the gap is reported where it is read.
void Cover(char* base, std::size_t from, std::size_t to) {
    if (from < to) ASAN_POISON_MEMORY_REGION(base + from, to - from);
}

// Bytes must be uncovered before they are written, since the sanitizer reports writes to poisoned
// memory as well as reads.
void Uncover(char* base, std::size_t from, std::size_t to) {
    if (from < to) ASAN_UNPOISON_MEMORY_REGION(base + from, to - from);
}

template <typename T> T* Resize(T* p, std::size_t n) {
    void* q = std::realloc(p, n * sizeof(T));
    // A failed realloc leaves the old block allocated, and the throw comes before the caller
    // assigns its pointer, so the rows stay intact.
    if (!q) throw std::bad_alloc();
    return static_cast<T*>(q);
}

} // namespace

TRowTexts::~TRowTexts() {
    std::free(FText);
    std::free(FIndex);
}

void TRowTexts::Swap(TRowTexts& o) noexcept {
    std::swap(FText, o.FText);
    std::swap(FCap, o.FCap);
    std::swap(FGapAt, o.FGapAt);
    std::swap(FGapEnd, o.FGapEnd);
    std::swap(FIndex, o.FIndex);
    std::swap(FSlots, o.FSlots);
    std::swap(FRowAt, o.FRowAt);
    std::swap(FRowGap, o.FRowGap);
    // Both hold other rows now: past either count, so neither reads as unchanged.
    FVersion = o.FVersion = std::max(FVersion, o.FVersion) + 1;
}

bool TRowTexts::Holds(std::string_view s) const {
    // std::less_equal gives a total order even for pointers into unrelated blocks, where the
    // built-in <= promises none.
    const std::less_equal<const char*> le;
    return !s.empty() && FText && le(FText, s.data()) && le(s.data() + s.size(), FText + FCap);
}

void TRowTexts::MoveGap(std::size_t row) {
    assert(row <= size());
    const std::size_t total = bytes();
    if (row < FRowAt) {
        // Rows [row, FRowAt) go behind the gap.
        const std::size_t from = FIndex[row];
        const std::size_t n = FGapAt - from;
        const std::size_t oldGapAt = FGapAt;
        Uncover(FText, FGapEnd - n, FGapEnd);
        if (n) std::memmove(FText + FGapEnd - n, FText + from, n);
        // Start and distance to the end add up to the total, so one subtraction converts either
        // way. With rows "ab", "cde", "f" (total 6), row 1 starts at 2 and its slot becomes 4;
        // with FCap 10 it is then found at 6. The loop runs downwards because the target slots lie
        // higher and may overlap the sources.
        for (std::size_t i = FRowAt; i-- > row;)
            FIndex[i + FRowGap] = total - FIndex[i];
        FGapAt = from;
        FGapEnd -= n;
        // When the gap is narrower than the bytes moved, their new place begins before the old
        // gap, so covering stops at FGapEnd.
        Cover(FText, FGapAt, std::min(oldGapAt, FGapEnd));
    } else if (row > FRowAt) {
        // Rows [FRowAt, row) come before the gap.
        const std::size_t end = row < size() ? FCap - FIndex[row + FRowGap] : FCap;
        const std::size_t n = end - FGapEnd;
        const std::size_t oldGapEnd = FGapEnd;
        Uncover(FText, FGapAt, FGapAt + n);
        if (n) std::memmove(FText + FGapAt, FText + FGapEnd, n);
        for (std::size_t i = FRowAt; i < row; ++i)
            FIndex[i] = total - FIndex[i + FRowGap];
        FGapAt += n;
        FGapEnd += n;
        Cover(FText, std::max(FGapAt, oldGapEnd), FGapEnd);
    }
    FRowAt = row;
}

void TRowTexts::GrowText(std::size_t need) {
    if (FGapEnd - FGapAt >= need) return;
    // Growing by at least half keeps the cost of repeated inserts low.
    const std::size_t cap = std::max({bytes() + need, FCap + FCap / 2, std::size_t(256)});
    const std::size_t tail = FCap - FGapEnd;
    FText = Resize(FText, cap);
    Uncover(FText, cap - tail, cap);
    // The tail goes to the new end of the buffer. Slots after the gap count from that end, so they
    // stay right without being rewritten.
    if (tail) std::memmove(FText + cap - tail, FText + FGapEnd, tail);
    FCap = cap;
    FGapEnd = cap - tail;
    Cover(FText, FGapAt, FGapEnd);
}

void TRowTexts::GrowIndex(std::size_t need) {
    if (FRowGap >= need) return;
    const std::size_t slots = std::max({size() + need, FSlots + FSlots / 2, std::size_t(16)});
    const std::size_t tail = FSlots - FRowAt - FRowGap;
    FIndex = Resize(FIndex, slots);
    if (tail) std::memmove(FIndex + slots - tail, FIndex + FSlots - tail, tail * sizeof(std::size_t));
    FRowGap = slots - FRowAt - tail;
    FSlots = slots;
}

void TRowTexts::reserve(std::size_t rows, std::size_t bytes) {
    if (rows > size()) GrowIndex(rows - size());
    if (bytes > this->bytes()) GrowText(bytes - this->bytes());
}

void TRowTexts::insert(std::size_t pos, std::string_view s) {
    assert(pos <= size());
    ++FVersion;
    // Growing or moving the gap would invalidate a view of our own buffer, so such text is copied
    // first.
    if (Holds(s)) {
        const std::string copy(s);
        insert(pos, copy);
        return;
    }
    // Both growths may throw, so they come before any row is changed.
    GrowIndex(1);
    GrowText(s.size());
    MoveGap(pos);
    Uncover(FText, FGapAt, FGapAt + s.size());
    if (!s.empty()) std::memcpy(FText + FGapAt, s.data(), s.size());
    FIndex[pos] = FGapAt;
    FGapAt += s.size();
    ++FRowAt;
    --FRowGap;
}

void TRowTexts::replace(std::size_t pos, std::string_view s) {
    assert(pos < size());
    ++FVersion;
    if (Holds(s)) {
        const std::string_view row = (*this)[pos];
        if (s.data() < row.data() || s.data() + s.size() > row.data() + row.size()) {
            const std::string copy(s);
            replace(pos, copy);
            return;
        }
        // A part of the row itself: it moves to the row's start.
        const std::size_t offset = std::size_t(s.data() - row.data());
        MoveGap(pos + 1);
        const std::size_t start = FIndex[pos];
        if (offset) std::memmove(FText + start, FText + start + offset, s.size());
        const std::size_t oldGapAt = FGapAt;
        FGapAt = start + s.size();
        Cover(FText, FGapAt, oldGapAt);
        return;
    }
    // The row becomes the last one before the gap, so it ends at FGapAt and can grow or shrink
    // there.
    MoveGap(pos + 1);
    const std::size_t start = FIndex[pos];
    const std::size_t old = FGapAt - start;
    // The old bytes are reused: going from 3 bytes to 5 needs only 2 free. The start is an offset,
    // so it survives a reallocation.
    if (s.size() > old) GrowText(s.size() - old);
    const std::size_t oldGapAt = FGapAt;
    Uncover(FText, oldGapAt, start + s.size());
    if (!s.empty()) std::memcpy(FText + start, s.data(), s.size());
    FGapAt = start + s.size();
    Cover(FText, FGapAt, oldGapAt);
}

void TRowTexts::erase(std::size_t pos) {
    assert(pos < size());
    ++FVersion;
    // The gap swallows the row from whichever side it lies on, so erasing repeatedly at the same
    // index moves no bytes after the first time.
    if (pos < FRowAt) {
        MoveGap(pos + 1);
        const std::size_t oldGapAt = FGapAt;
        FGapAt = FIndex[pos];
        Cover(FText, FGapAt, oldGapAt);
        FRowAt = pos;
    } else {
        MoveGap(pos);
        const std::size_t j = pos + FRowGap;
        const std::size_t end = j + 1 < FSlots ? FCap - FIndex[j + 1] : FCap;
        const std::size_t oldGapEnd = FGapEnd;
        FGapEnd = end;
        Cover(FText, oldGapEnd, FGapEnd);
    }
    ++FRowGap;
}

} // namespace kolm
