// Row-level undo records grouped by user operation, and the saved-state mark.
#pragma once

#include "RowAttr.h"
#include "Types.h"

#include <deque>
#include <memory>
#include <string>

namespace kolm {

enum class TUndoKind : std::uint8_t { RowInserted = 0, RowDeleted = 1, RowChanged = 2 };

struct TUndoBuffItem {
    int Group = 0;
    int Row = 0;
    TPoint Caret;
    TUndoKind Kind = TUndoKind::RowChanged;
    std::string OldText;
    std::string NewText;
    TRowAttr OldAttr;
    TRowAttr NewAttr;
};

class TUndoBuff {
public:
    TUndoBuff();

    // Writes a record (already filled) for its Group. Returns false when a limited buffer refused it.
    bool Record(TUndoBuffItem item);
    void Clear();

    int LastGroup() const { return FLastGroup; }
    int GroupCount() const { return FGroupCount; }
    bool CanUndo() const { return FCanUndo; }
    int Pos() const { return FPos; }
    int Top() const { return FTop; }
    int SavedPos() const { return FSavedPos; }
    int SlotCount() const { return int(FSlots.size()); }

    int UndoMax() const { return FUndoMax; }
    void SetUndoMax(int value) { FUndoMax = value; }

    bool Edited() const { return FPos != FSavedPos; }
    void SetEdited(bool value) { FSavedPos = value ? 0 : FPos; }

    // Access for undo and redo: the record in a slot, or nullptr when the slot is empty.
    TUndoBuffItem* Slot(int i) { return i >= 0 && i < int(FSlots.size()) ? FSlots[std::size_t(i)].get() : nullptr; }
    const TUndoBuffItem* Slot(int i) const {
        return i >= 0 && i < int(FSlots.size()) ? FSlots[std::size_t(i)].get() : nullptr;
    }
    void StepBack() { --FPos; }
    void StepForward() { ++FPos; }

private:
    std::deque<std::unique_ptr<TUndoBuffItem>> FSlots;
    int FLastGroup = -1;
    int FGroupCount = 0;
    bool FCanUndo = false;
    int FPos = 0;
    int FSavedPos = 0;
    int FTop = 0;
    int FUndoMax = -1;
};

} // namespace kolm
