// Row-level undo records grouped by user operation, and the saved-state mark.
#pragma once

#include "RowAttr.h"
#include "Types.h"
#include "UndoText.h"

#include <deque>

#include <string>
#include <string_view>

namespace kolm {

enum class TUndoKind : std::uint8_t { RowInserted = 0, RowDeleted = 1, RowChanged = 2 };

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

struct TUndoBuffItem {
    int Group = 0;
    int Row = 0;
    TPoint Caret;
    TUndoKind Kind = TUndoKind::RowChanged;
    TUndoAttr OldAttr;
    TUndoAttr NewAttr;
    std::string_view OldText() const { return FOld.View(); }
    std::string_view NewText() const { return FNew.View(); }

private:
    friend class TUndoBuff;
    TUndoText FOld;
    TUndoText FNew;
    bool FUsed = false;
};

class TUndoBuff {
public:
    TUndoBuff();

    // Writes a record for `group`. Returns false when a limited buffer refused it.
    bool Record(int group, int row, TPoint caret, TUndoKind kind, std::string_view oldText,
                std::string_view newText, const TRowAttr* oldAttr, const TRowAttr* newAttr);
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
    const TUndoBuffItem* Slot(int i) const {
        return i >= 0 && i < int(FSlots.size()) && FSlots[std::size_t(i)].FUsed ? &FSlots[std::size_t(i)]
                                                                                 : nullptr;
    }
    void StepBack() { --FPos; }
    void StepForward() { ++FPos; }

private:
    void Free(TUndoBuffItem& item);

    std::deque<TUndoBuffItem> FSlots;
    TUndoTextArena FTexts;
    int FLastGroup = -1;
    int FGroupCount = 0;
    bool FCanUndo = false;
    int FPos = 0;
    int FSavedPos = 0;
    int FTop = 0;
    int FUndoMax = -1;
};

} // namespace kolm
