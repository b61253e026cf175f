// Undo and redo: replaying one group of row records straight onto the rows, without events of
// change, recording or re-folding.
#include "REDaruCore.h"
#include "Scoped.h"

namespace kolm {

void TREDaruCore::AfterUndoRedo() {
    if (FCaret.Y < FTopRow)
        FTopRow = std::max(FCaret.Y - 1, 0);
    else if (FCaret.Y + 2 > FTopRow + FVisibleRowCount)
        FTopRow = std::max(FCaret.Y - FVisibleRowCount + 2, 0);
    FView->UpdateScrollBars();
    FView->RepaintAll();
    FView->UpdateCaret();
}

// A handler that changes rows while a group replays changes them for good: the records being
// replayed are history, not a place to write.
void TREDaruCore::Undo() {
    const Scoped<bool> replaying(FRecording, false);
    if (FUndo.Pos() > 0) {
        TUndoBuffItem r = FUndo.Slot(FUndo.Pos() - 1);
        const int g = r ? r->Group : 0;
        auto dirty = [this](int row) { MarkDirty(row); };
        while (r && r->Group == g) {
            switch (r->Kind) {
            case TUndoKind::RowInserted:
                CheckIndex(r->Row);
                if (OnLineDelete)
                    OnLineDelete(r->Row);
                RawRemove(r->Row);
                FBlkAttr.RowRemoved(r->Row, dirty);
                break;
            case TUndoKind::RowDeleted: {
                if (r->Row < 0 || r->Row > RowCount())
                    throw ERowIndexError(r->Row);
                std::string text(r->OldText());
                if (OnLineInsert)
                    OnLineInsert(r->Row, text);
                RawInsert(r->Row, text, r->OldAttr.ToRowAttr());
                FBlkAttr.RowInserted(r->Row);
                break;
            }
            case TUndoKind::RowChanged:
                CheckIndex(r->Row);
                FRows.replace(std::size_t(r->Row), r->OldText());
                FAttrs[std::size_t(r->Row)] = r->OldAttr.ToRowAttr();
                FBlkAttr.RowReplaced(r->Row, dirty);
                break;
            }
            RaiseMaxRowLength(r->OldText().size());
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
    if (FUndo.Pos() >= FUndo.Top() || !FUndo.Slot(FUndo.Pos())) {
        AfterUndoRedo();
        return;
    }
    TUndoBuffItem r = FUndo.Slot(FUndo.Pos());
    const int g = r->Group;
    auto dirty = [this](int row) { MarkDirty(row); };
    while (r && r->Group == g) {
        switch (r->Kind) {
        case TUndoKind::RowInserted: {
            if (r->Row < 0 || r->Row > RowCount())
                throw ERowIndexError(r->Row);
            std::string text(r->NewText());
            if (OnLineInsert)
                OnLineInsert(r->Row, text);
            RawInsert(r->Row, text, r->NewAttr.ToRowAttr());
            FBlkAttr.RowInserted(r->Row);
            break;
        }
        case TUndoKind::RowDeleted:
            CheckIndex(r->Row);
            if (OnLineDelete)
                OnLineDelete(r->Row);
            RawRemove(r->Row);
            FBlkAttr.RowRemoved(r->Row, dirty);
            break;
        case TUndoKind::RowChanged:
            CheckIndex(r->Row);
            FRows.replace(std::size_t(r->Row), r->NewText());
            FAttrs[std::size_t(r->Row)] = r->NewAttr.ToRowAttr();
            FBlkAttr.RowReplaced(r->Row, dirty);
            break;
        }
        RaiseMaxRowLength(r->NewText().size());
        FCaret = r->Caret;
        FUndo.StepForward();
        r = FUndo.Pos() < FUndo.Top() ? FUndo.Slot(FUndo.Pos()) : nullptr;
    }
    AfterUndoRedo();
    FireUndoChange(true, FUndo.Pos() < FUndo.Top() && FUndo.Slot(FUndo.Pos()) != nullptr);
}

} // namespace kolm
