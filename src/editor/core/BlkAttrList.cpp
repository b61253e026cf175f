// Maintenance rules of the range colour list.
#include "BlkAttrList.h"

#include <algorithm>

namespace kolm {

// Adjusts the end points of colour ranges as rows and bytes change. Row methods shift row numbers,
// byte methods work on columns of one row, and the fold methods carry end points between
// neighbouring rows. Where ranges overlap, the lookup returns the first in list order.
const TBlkAttr* TBlkAttrList::Find(TPoint p) const {
    for (const auto& a : FItems)
        if (a.Contains(p))
            return &a;
    return nullptr;
}

void TBlkAttrList::DeleteWhere(const std::function<bool(const TBlkAttr&)>& pred, const MarkDirty& dirty) {
    auto it = std::remove_if(FItems.begin(), FItems.end(), [&](const TBlkAttr& a) {
        if (!pred(a))
            return false;
        // The callback may be empty. It gets row numbers from before any shift, so dropping must
        // precede renumbering.
        if (dirty)
            for (int r = std::max(0, a.StartPos.Y); r <= a.FinishPos.Y; ++r)
                dirty(r);
        return true;
    });
    FItems.erase(it, FItems.end());
}

void TBlkAttrList::RowInserted(int i) {
    for (auto& a : FItems) {
        if (a.StartPos.Y >= i)
            ++a.StartPos.Y;
        // A range across the new row stretches: rows 2..4 with an insertion at 3 become 2..5.
        if (a.FinishPos.Y >= i)
            ++a.FinishPos.Y;
    }
}

void TBlkAttrList::RowRemoved(int i, const MarkDirty& dirty) {
    if (FItems.empty())
        return;
    // Afterwards no end point lies on row i, so the strict comparisons below suffice.
    DeleteWhere([i](const TBlkAttr& a) { return a.StartPos.Y == i || a.FinishPos.Y == i; }, dirty);
    for (auto& a : FItems) {
        if (a.StartPos.Y > i)
            --a.StartPos.Y;
        if (a.FinishPos.Y > i)
            --a.FinishPos.Y;
    }
}

void TBlkAttrList::RowReplaced(int i, const MarkDirty& dirty) {
    if (FItems.empty())
        return;
    // A range merely passing over row i has no column in the replaced text and stays.
    DeleteWhere([i](const TBlkAttr& a) { return a.StartPos.Y == i || a.FinishPos.Y == i; }, dirty);
}

void TBlkAttrList::BytesInserted(int row, int pos, int k) {
    TPoint p{pos, row};
    for (auto& a : FItems) {
        // The finish is exclusive: for columns 3..6, two bytes inserted at 3 give 3..8, but at 6
        // change nothing.
        bool inside = a.Contains(p);
        if (a.StartPos.Y == row && !inside && a.StartPos.X >= pos)
            a.StartPos.X += k;
        if (a.FinishPos.Y == row && inside)
            a.FinishPos.X += k;
    }
}

void TBlkAttrList::BytesDeleted(int row, int pos, int k) {
    if (FItems.empty())
        return;
    // Both bounds are strict: deleting 3 bytes at 4 drops ranges with an end at 5 or 6, not at 4
    // or 7.
    auto inSpan = [&](TPoint q) { return q.Y == row && q.X > pos && q.X < pos + k; };
    DeleteWhere([&](const TBlkAttr& a) { return inSpan(a.StartPos) || inSpan(a.FinishPos); }, nullptr);
    TPoint p{pos, row};
    for (auto& a : FItems) {
        bool inside = a.Contains(p);
        if (a.StartPos.Y == row && !inside && a.StartPos.X >= pos + k)
            a.StartPos.X -= k;
        if (a.FinishPos.Y == row && inside && a.FinishPos.X >= pos + k)
            a.FinishPos.X -= k;
    }
}

namespace {
void MoveDown(TPoint& q, int a, int lenA, int k) {
    // With lenA 10 and k 3, column 8 becomes column 1 of the next row, whose own column 1 becomes
    // 4.
    if (q.Y == a && q.X >= lenA - k) {
        q.Y = a + 1;
        q.X -= lenA - k;
    } else if (q.Y == a + 1) {
        q.X += k;
    }
}
void MoveUp(TPoint& q, int a, int lenA, int k) {
    if (q.Y == a + 1) {
        // With lenA 7 and k 3, column 1 becomes column 8 of row a, while column 3 becomes 0 and
        // stays below.
        if (q.X < k) {
            q.Y = a;
            q.X += lenA;
        } else {
            q.X -= k;
        }
    }
}
} // namespace

void TBlkAttrList::TailMovedDown(int a, int lenA, int k) {
    for (auto& b : FItems) {
        MoveDown(b.StartPos, a, lenA, k);
        MoveDown(b.FinishPos, a, lenA, k);
    }
}

void TBlkAttrList::HeadMovedUp(int a, int lenA, int k) {
    for (auto& b : FItems) {
        MoveUp(b.StartPos, a, lenA, k);
        MoveUp(b.FinishPos, a, lenA, k);
    }
}

} // namespace kolm
