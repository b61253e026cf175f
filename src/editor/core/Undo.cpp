// Undo and redo: replaying one group of row records straight onto the rows, without events of
// change, recording or re-folding.
#include "REDaruCore.h"
#include "Scoped.h"

namespace kolm {

// Replays recorded row changes against the live rows, backwards for undo and forwards for redo.
// Each pass handles the run of neighbouring records that share one group number, so a whole user
// operation goes at once. For each record the row index is checked, the line handler told, the
// text swapped through the buffer, and the block attributes, caret and buffer position brought up
// to date. The position moves last, so a record whose row check throws still counts as not
// replayed. Both directions finish by scrolling to the caret and repainting.
void TREDaruCore::AfterUndoRedo() {
    // Keeps one row of context beyond the caret where there is one. With 20 visible rows, top row
    // 5 and the caret on row 30, 32 > 25 moves the top to 12, so rows 12 to 31 show.
    if (FCaret.Y < FTopRow)
        FTopRow = std::max(FCaret.Y - 1, 0);
    else if (FCaret.Y + 2 > FTopRow + FVisibleRowCount)
        FTopRow = std::max(FCaret.Y - FVisibleRowCount + 2, 0);
    FView->UpdateScrollBars();
    FView->RepaintAll();
    FView->UpdateCaret();
}

// Each record swaps its text with its row's: a change undone keeps the text it took away, for
// its redo. A handler that changes rows while a group replays changes them for good: the records
// being replayed are history, not a place to write.
void TREDaruCore::Undo() {
    const Scoped<bool> replaying(FRecording, false);
    if (FUndo.Pos() > 0) {
        TUndoBuffItem r = FUndo.Slot(FUndo.Pos() - 1);
        const int g = r ? r->Group : 0;
        auto dirty = [this](int row) { MarkDirty(row); };
        // With records 5, 6 and 7 in one group and the position at 8, this replays 7, 6, 5 and
        // leaves the position at 5.
        while (r && r->Group == g) {
            const int slot = FUndo.Pos() - 1;
            const std::size_t row = std::size_t(r->Row);
            std::size_t length = 0;
            switch (r->Kind) {
            case TUndoKind::RowInserted:
                CheckIndex(r->Row);
                if (OnLineDelete)
                    OnLineDelete(r->Row);
                // Exchange stores the row's text before it runs the callback, so the view of the
                // row is still good when it is copied and the row can then go.
                FUndo.Exchange(slot, FRows[row], [&](std::string_view) { RawRemove(r->Row); });
                FBlkAttr.RowRemoved(r->Row, dirty);
                break;
            case TUndoKind::RowDeleted: {
                // An index equal to RowCount() is valid here, because a deleted last row goes back
                // after all the others.
                if (r->Row < 0 || r->Row > RowCount())
                    throw ERowIndexError(r->Row);
                std::string text(r->Text());
                if (OnLineInsert)
                    OnLineInsert(r->Row, text);
                FUndo.Exchange(slot, {},
                               [&](std::string_view) { RawInsert(r->Row, text, r->OldAttr.ToRowAttr()); });
                FBlkAttr.RowInserted(r->Row);
                length = text.size();
                break;
            }
            case TUndoKind::RowChanged:
            case TUndoKind::RowRestyled:
                CheckIndex(r->Row);
                // A restyled record keeps no text, so exchanging it would blank the row.
                if (r->Kind == TUndoKind::RowChanged)
                    FUndo.Exchange(slot, FRows[row], [&](std::string_view t) { FRows.replace(row, t); });
                // Read after the swap, so this is the length of the restored text.
                length = FRows[row].size();
                FAttrs[row] = r->OldAttr.ToRowAttr();
                FBlkAttr.RowReplaced(r->Row, dirty);
                break;
            }
            RaiseMaxRowLength(length);
            FCaret = r->Caret;
            FUndo.StepBack();
            r = FUndo.Pos() > 0 ? FUndo.Slot(FUndo.Pos() - 1) : nullptr;
        }
        FireUndoChange(FUndo.Pos() > 0 && FUndo.Slot(FUndo.Pos() - 1) != nullptr, true);
    }
    AfterUndoRedo();
}

void TREDaruCore::Redo() {
    const Scoped<bool> replaying(FRecording, false);
    // Recording sets Top to the new position, so records undone before a fresh edit are out of
    // reach here.
    if (FUndo.Pos() >= FUndo.Top() || !FUndo.Slot(FUndo.Pos())) {
        AfterUndoRedo();
        return;
    }
    TUndoBuffItem r = FUndo.Slot(FUndo.Pos());
    const int g = r->Group;
    auto dirty = [this](int row) { MarkDirty(row); };
    while (r && r->Group == g) {
        const int slot = FUndo.Pos();
        const std::size_t row = std::size_t(r->Row);
        std::size_t length = 0;
        switch (r->Kind) {
        case TUndoKind::RowInserted: {
            if (r->Row < 0 || r->Row > RowCount())
                throw ERowIndexError(r->Row);
            std::string text(r->Text());
            if (OnLineInsert)
                OnLineInsert(r->Row, text);
            FUndo.Exchange(slot, {},
                           [&](std::string_view) { RawInsert(r->Row, text, r->NewAttr.ToRowAttr()); });
            FBlkAttr.RowInserted(r->Row);
            length = text.size();
            break;
        }
        case TUndoKind::RowDeleted:
            CheckIndex(r->Row);
            if (OnLineDelete)
                OnLineDelete(r->Row);
            FUndo.Exchange(slot, FRows[row], [&](std::string_view) { RawRemove(r->Row); });
            FBlkAttr.RowRemoved(r->Row, dirty);
            break;
        case TUndoKind::RowChanged:
        case TUndoKind::RowRestyled:
            CheckIndex(r->Row);
            if (r->Kind == TUndoKind::RowChanged)
                FUndo.Exchange(slot, FRows[row], [&](std::string_view t) { FRows.replace(row, t); });
            length = FRows[row].size();
            FAttrs[row] = r->NewAttr.ToRowAttr();
            FBlkAttr.RowReplaced(r->Row, dirty);
            break;
        }
        RaiseMaxRowLength(length);
        // Undo and redo use the same stored caret, so redo ends at that of the group's last record
        // and undo at that of its first.
        FCaret = r->Caret;
        FUndo.StepForward();
        r = FUndo.Pos() < FUndo.Top() ? FUndo.Slot(FUndo.Pos()) : nullptr;
    }
    AfterUndoRedo();
    FireUndoChange(true, FUndo.Pos() < FUndo.Top() && FUndo.Slot(FUndo.Pos()) != nullptr);
}

} // namespace kolm
