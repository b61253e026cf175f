// The character selection (two display positions) and the whole-row selection (two row indexes).
#pragma once

#include "Types.h"

#include <algorithm>

namespace kolm {

class TSelArea {
public:
    bool Selected = false;
    TPoint AnchorPos;
    TPoint ActivePos;
    int RowAnchor = -1;
    int RowActive = -1;
    int DragCol = 0;
    int MaxIndent = 0;
    int MinWrapPos = 100000;

    void SetAnchorPos(TPoint p) { AnchorPos = p; }
    void SetActivePos(TPoint p) { ActivePos = p; }
    void SetRowAnchor(int r) { RowAnchor = r; }
    void SetRowActive(int r) { RowActive = r; }

    TPoint SelStart() const { return std::min(AnchorPos, ActivePos); }
    TPoint SelEnd() const { return std::max(AnchorPos, ActivePos); }
    bool HasSel() const { return AnchorPos != ActivePos; }
    void Collapse() { AnchorPos = ActivePos; }
    bool Contains(int x, int y) const {
        TPoint p{x, y};
        return HasSel() && SelStart() <= p && p < SelEnd();
    }

    int FirstRow() const { return std::min(RowAnchor, RowActive); }
    int LastRow() const { return std::max(RowAnchor, RowActive); }
    bool HasRowSel() const { return RowAnchor >= 0; }
    void ClearRowSel() { RowAnchor = RowActive = -1; }
    bool InRowSel(int row) const { return HasRowSel() && row >= FirstRow() && row <= LastRow(); }

    // Folding keeps the row selection in step with rows it splits off or removes.
    void GrowRowSel() { (RowAnchor >= RowActive ? RowAnchor : RowActive)++; }
    void ShrinkRowSel() { (RowAnchor >= RowActive ? RowAnchor : RowActive)--; }
};

} // namespace kolm
