// What a fold did to the rows, call by call: a fold computed on a copy of some rows is replayed on
// the document through the same row primitives, in the same order, with the same texts.
#pragma once

#include "RowAttr.h"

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
    std::size_t Len; // Put: the text's length
};

class TFoldLog {
public:
    void Put(int row, std::string_view s) {
        Ops.push_back({TFoldOp::Put, row, Text.size(), s.size()});
        Text.append(s);
    }
    void Insert(int row, std::string_view s, const TRowAttr& attr) {
        Ops.push_back({TFoldOp::Insert, row, Inserted.size(), 0});
        Inserted.emplace_back(s);
        Attrs.push_back(attr);
    }
    void Remove(int row) { Ops.push_back({TFoldOp::Remove, row, 0, 0}); }
    void Raise(std::size_t len) { Ops.push_back({TFoldOp::Raise, 0, len, 0}); }

    // Sizes of the three lists, to drop what a fold logged after a mark.
    struct TMark {
        std::size_t Ops, Text, Inserted;
    };
    TMark Mark() const { return {Ops.size(), Text.size(), Inserted.size()}; }
    void DropTo(const TMark& m) {
        Ops.resize(m.Ops);
        Text.resize(m.Text);
        Inserted.resize(m.Inserted);
        Attrs.resize(m.Inserted);
    }

    std::vector<TFoldOp> Ops;
    std::string Text;
    std::vector<std::string> Inserted;
    std::vector<TRowAttr> Attrs;
    bool Appended = false; // a row was added at the end: the fold reached past its rows
};

} // namespace kolm
