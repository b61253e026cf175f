// The texts of all rows: one buffer of bytes with a gap, and the rows' start offsets in an array
// with a gap at the same row. Any row is found in O(1); inserting, removing or rewriting a row
// costs moving the gap to it, so walks through the rows in order (folding, whole-document
// commands) move each byte about once. Millions of short rows cost their bytes and one offset
// each, not a heap string apiece.
//
// A row's text is a view into the buffer: it stays valid only until the next change of any row.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kolm {

class TRowTexts {
public:
    TRowTexts() = default;
    TRowTexts(const TRowTexts&) = delete;
    TRowTexts& operator=(const TRowTexts&) = delete;
    TRowTexts(TRowTexts&& o) noexcept { Swap(o); }
    TRowTexts& operator=(TRowTexts&& o) noexcept {
        if (this != &o) {
            TRowTexts gone(std::move(*this));
            Swap(o);
        }
        return *this;
    }
    ~TRowTexts();

    std::size_t size() const { return FSlots - FRowGap; }
    bool empty() const { return size() == 0; }
    // The bytes of all rows together.
    std::size_t bytes() const { return FCap - (FGapEnd - FGapAt); }
    // Const, so that assigning to a row by mistake does not compile.
    const std::string_view operator[](std::size_t i) const {
        assert(i < size());
        std::size_t start;
        std::size_t end;
        if (i < FRowAt) {
            start = FIndex[i];
            end = i + 1 < FRowAt ? FIndex[i + 1] : FGapAt;
        } else {
            const std::size_t j = i + FRowGap;
            start = FCap - FIndex[j];
            end = j + 1 < FSlots ? FCap - FIndex[j + 1] : FCap;
        }
        return {FText + start, end - start};
    }

    // The text given may be a view of any row.
    void insert(std::size_t pos, std::string_view s);
    void push_back(std::string_view s) { insert(size(), s); }
    void replace(std::size_t pos, std::string_view s);
    void erase(std::size_t pos);
    // Room for this many rows and bytes in all, so that a load of a known size grows nothing.
    void reserve(std::size_t rows, std::size_t bytes);
    // Counts the changes of any row (inserts, removals, rewrites): equal before and after a call
    // when it changed no row.
    std::uint64_t Version() const { return FVersion; }

private:
    // Makes `row` the first row after the gap (or the gap the end).
    void MoveGap(std::size_t row);
    // At least `need` free bytes, or free slots, in the gap.
    void GrowText(std::size_t need);
    void GrowIndex(std::size_t need);
    bool Holds(std::string_view s) const;
    void Swap(TRowTexts& o) noexcept;

    // Text of rows [0, FRowAt) at [0, FGapAt), of the rows after at [FGapEnd, FCap).
    char* FText = nullptr;
    std::size_t FCap = 0;
    std::size_t FGapAt = 0;
    std::size_t FGapEnd = 0;
    // Slot i < FRowAt: row i's start offset. The FRowGap slots after are free. The slot of a row
    // after the gap holds the distance from its start to the end of the text, which no change
    // before it alters.
    std::size_t* FIndex = nullptr;
    std::size_t FSlots = 0;
    std::size_t FRowAt = 0;
    std::size_t FRowGap = 0;
    std::uint64_t FVersion = 0;
};

} // namespace kolm
