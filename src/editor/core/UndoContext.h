// What the undo records of one operation share: the group, the caret, the kind and both row
// records. Records made one after the other with the same context share it, counted, so that a
// re-fold that writes millions of records keeps per record only the row and where its text is.
#pragma once

#include "RowAttr.h"
#include "Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kolm {

// A row record as an undo record keeps it: the fields without the per-byte list.
struct TUndoAttr {
    TColor Color = 0;
    TColor BkColor = 0;
    std::int16_t Indent = 0;
    std::int16_t WrapPos = 0;
    TFontStyles Style = 0;
    std::uint8_t Dirty = 0;

    static TUndoAttr From(const TRowAttr& a) {
        return {a.Color, a.BkColor, a.Indent, a.WrapPos, a.Style, a.Dirty};
    }
    TRowAttr ToRowAttr() const {
        TRowAttr a;
        a.Color = Color;
        a.BkColor = BkColor;
        a.Indent = Indent;
        a.WrapPos = WrapPos;
        a.Style = Style;
        a.Dirty = Dirty;
        return a;
    }
};

// Kept as six words, built and compared whole: a context is made for every record, and one
// assembled from narrow fields in memory and then read as words would stall the comparison.
class TUndoContext {
public:
    TUndoContext() = default;
    TUndoContext(int group, int caretX, int caretY, std::uint8_t kind, const TUndoAttr& o, const TUndoAttr& n)
        : W{Pair(group, caretX),
            Pair(caretY, kind),
            Pair(o.Color, o.BkColor),
            Pair(n.Color, n.BkColor),
            std::uint64_t(std::uint16_t(o.Indent)) | std::uint64_t(std::uint16_t(o.WrapPos)) << 16 |
                std::uint64_t(std::uint16_t(n.Indent)) << 32 | std::uint64_t(std::uint16_t(n.WrapPos)) << 48,
            std::uint64_t(o.Style) | std::uint64_t(o.Dirty) << 8 | std::uint64_t(n.Style) << 16 |
                std::uint64_t(n.Dirty) << 24} {}

    int Group() const { return Low(W[0]); }
    int CaretX() const { return High(W[0]); }
    int CaretY() const { return Low(W[1]); }
    std::uint8_t Kind() const { return std::uint8_t(W[1] >> 32); }
    TUndoAttr Old() const { return Attr(W[2], 0); }
    TUndoAttr New() const { return Attr(W[3], 1); }

    bool operator==(const TUndoContext& o) const {
        return ((W[0] ^ o.W[0]) | (W[1] ^ o.W[1]) | (W[2] ^ o.W[2]) | (W[3] ^ o.W[3]) | (W[4] ^ o.W[4]) |
                (W[5] ^ o.W[5])) == 0;
    }

private:
    static std::uint64_t Pair(std::int32_t lo, std::int32_t hi) {
        return std::uint32_t(lo) | std::uint64_t(std::uint32_t(hi)) << 32;
    }
    static std::int32_t Low(std::uint64_t w) { return std::int32_t(std::uint32_t(w)); }
    static std::int32_t High(std::uint64_t w) { return std::int32_t(std::uint32_t(w >> 32)); }
    TUndoAttr Attr(std::uint64_t colors, int side) const {
        TUndoAttr a;
        a.Color = Low(colors);
        a.BkColor = High(colors);
        a.Indent = std::int16_t(W[4] >> (32 * side));
        a.WrapPos = std::int16_t(W[4] >> (32 * side + 16));
        a.Style = std::uint8_t(W[5] >> (16 * side));
        a.Dirty = std::uint8_t(W[5] >> (16 * side + 8));
        return a;
    }

    std::uint64_t W[6] = {};
};

class TUndoContextTable {
public:
    // The index of c: the last one added for its kind when that is equal, else a new entry.
    std::uint32_t Add(const TUndoContext& c) {
        const std::uint32_t r = FRecent[c.Kind() & 3];
        if (r != None && Entry(r).Context == c) {
            ++Entry(r).Refs;
            return r;
        }
        return AddNew(c);
    }
    void Release(std::uint32_t index);
    const TUndoContext& operator[](std::uint32_t index) const { return Entry(index).Context; }
    void Clear();
    std::size_t Count() const { return FCount - FFree.size(); }

private:
    struct TEntry {
        TUndoContext Context;
        std::uint32_t Refs;
    };
    std::uint32_t AddNew(const TUndoContext& c);
    TEntry& Entry(std::uint32_t i) { return FBlocks[i >> BlockShift][i & (BlockSize - 1)]; }
    const TEntry& Entry(std::uint32_t i) const { return FBlocks[i >> BlockShift][i & (BlockSize - 1)]; }

    static constexpr std::uint32_t None = std::uint32_t(-1);
    // In blocks, which never move: a million records of a group each must not copy the table as
    // it grows.
    static constexpr unsigned BlockShift = 12;
    static constexpr std::uint32_t BlockSize = 1u << BlockShift;
    std::vector<std::unique_ptr<TEntry[]>> FBlocks;
    std::uint32_t FCount = 0; // entries made
    std::vector<std::uint32_t> FFree;
    // By kind: a re-fold alternates between changed and inserted rows.
    std::uint32_t FRecent[4] = {None, None, None, None};
};

} // namespace kolm
