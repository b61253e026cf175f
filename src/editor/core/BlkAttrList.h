// Colour ranges over text positions, kept pointing at the same bytes while rows change.
#pragma once

#include "Types.h"

#include <functional>
#include <vector>

namespace kolm {

struct TBlkAttr {
    TPoint StartPos;
    TPoint FinishPos;
    TColor Color = 0;
    TFontStyles Style = 0;
    bool Contains(TPoint p) const { return StartPos <= p && p < FinishPos; }
};

class TBlkAttrList {
public:
    using MarkDirty = std::function<void(int row)>;

    std::size_t Count() const { return FItems.size(); }
    bool Empty() const { return FItems.empty(); }
    TBlkAttr& operator[](std::size_t i) { return FItems[i]; }
    const TBlkAttr& At(std::size_t i) const { return FItems[i]; }
    void Add(const TBlkAttr& a) { FItems.push_back(a); }
    void Clear() { FItems.clear(); }
    // The first range that contains p, or nullptr.
    const TBlkAttr* Find(TPoint p) const;

    void RowInserted(int i);
    void RowRemoved(int i, const MarkDirty& dirty);
    void RowReplaced(int i, const MarkDirty& dirty);
    void BytesInserted(int row, int pos, int k);
    void BytesDeleted(int row, int pos, int k);
    // Folding moved the last k bytes of row a (of length lenA before the move) to the front of a+1.
    void TailMovedDown(int a, int lenA, int k);
    // Folding moved the first k bytes of row a+1 to the end of row a (of length lenA before the move).
    void HeadMovedUp(int a, int lenA, int k);

private:
    void DeleteWhere(const std::function<bool(const TBlkAttr&)>& pred, const MarkDirty& dirty);
    std::vector<TBlkAttr> FItems;
};

} // namespace kolm
