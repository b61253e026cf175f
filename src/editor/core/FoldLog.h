// What a fold did to the rows, call by call: a fold computed on a copy of some rows is replayed on
// the document through the same row primitives, in the same order, with the same texts. A fold
// whose rows are put in place whole keeps only what the rows do not tell.
#pragma once

#include "RowAttr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolm {

struct TFoldOp {
    enum Kind : std::uint8_t { Put, Insert, Remove, Raise };
    Kind What;
    int Row;
    // Put: where the text starts in Text; Insert: index into Inserted and Attrs; Raise: the length.
    std::size_t At;
    std::size_t Len; // Put: the text's length; Remove: 1 when the caret stays (see Readded)
};

class TFoldLog {
public:
    // Calls whole, or (Calls false) only what the rows' final state does not tell: the lengths
    // MaxRowLength was raised for, in order, and how many rows were removed.
    explicit TFoldLog(bool calls = true) : Calls(calls) {}

    void Put(int row, std::string_view s) {
        if (!Calls) return Raised(s.size());
        Ops.push_back({TFoldOp::Put, row, Text.size(), s.size()});
        Text.append(s);
    }
    void Insert(int row, std::string_view s, const TRowAttr& attr) {
        if (!Calls) return Raised(s.size());
        Ops.push_back({TFoldOp::Insert, row, Inserted.size(), 0});
        Inserted.emplace_back(s);
        Attrs.push_back(attr);
    }
    void Remove(int row) {
        ++Removed;
        if (Calls) Ops.push_back({TFoldOp::Remove, row, 0, 0});
    }
    // The row just removed came in during the same fold, which does not move the caret for it:
    // the removal leaves a caret below it where it is.
    void Readded() {
        --Removed;
        if (Calls) Ops.back().Len = 1;
    }
    void Raise(std::size_t len) {
        if (!Calls) return Raised(len);
        Ops.push_back({TFoldOp::Raise, 0, len, 0});
    }

    const bool Calls;
    std::vector<std::size_t> Lengths;
    std::size_t MaxLength = 0;
    int Removed = 0;

    std::vector<TFoldOp> Ops;
    std::string Text;
    std::vector<std::string> Inserted;
    std::vector<TRowAttr> Attrs;
    bool Appended = false; // a row was added at the end: the fold reached past its rows

private:
    void Raised(std::size_t len) {
        Lengths.push_back(len);
        MaxLength = std::max(MaxLength, len);
    }
};

} // namespace kolm
