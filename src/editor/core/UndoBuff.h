// Row-level undo records grouped by user operation, and the saved-state mark.
#pragma once

#include "Types.h"
#include "UndoContext.h"
#include "UndoSlots.h"
#include "UndoText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolm {

enum class TUndoKind : std::uint8_t { RowInserted = 0, RowDeleted = 1, RowChanged = 2 };

// A record as the buffer stores it, 16 bytes; the rest is in its context. All zero is an empty
// slot. Place holds, when both texts are short, bits 0-20 the old text's offset in the chunk,
// 21-41 the new text's, 42-52 and 53-63 their lengths; otherwise the context has the lengths and
// Place the two offsets.
struct TUndoSlot {
    std::uint32_t Context; // + 1; 0: empty
    std::int32_t Row;
    std::uint32_t PlaceLo;
    std::uint32_t PlaceHi;

    static constexpr std::uint32_t MaxShortLen = 0x7FF;
    bool Used() const { return Context != 0; }
    std::uint64_t Place() const { return PlaceLo | std::uint64_t(PlaceHi) << 32; }
};

// One record of the buffer, as undo and redo read it; its texts are valid until the buffer changes.
// Compares equal to nullptr when the slot is empty.
class TUndoBuffItem {
public:
    TUndoBuffItem(std::nullptr_t) {}

    int Group = 0;
    int Row = 0;
    TPoint Caret;
    TUndoKind Kind = TUndoKind::RowChanged;
    TUndoAttr OldAttr;
    TUndoAttr NewAttr;
    std::string_view OldText() const { return FOld; }
    std::string_view NewText() const { return FNew; }

    explicit operator bool() const { return FValid; }
    bool operator==(std::nullptr_t) const { return !FValid; }
    const TUndoBuffItem* operator->() const { return this; }

private:
    friend class TUndoBuff;
    TUndoBuffItem() = default;
    std::string_view FOld;
    std::string_view FNew;
    bool FValid = false;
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
    int SlotCount() const { return int(FSlots.Size()); }

    int UndoMax() const { return FUndoMax; }
    void SetUndoMax(int value) { FUndoMax = value; }

    bool Edited() const { return FPos != FSavedPos; }
    void SetEdited(bool value) { FSavedPos = value ? 0 : FPos; }
    // The text differs from every state the buffer reaches, so it reads as edited even with
    // nothing to undo (a recovered text that was never saved here).
    void SetSavedUnreachable() { FSavedPos = -1; }

    // Access for undo and redo: the record in a slot, or nullptr when the slot is empty.
    TUndoBuffItem Slot(int i) const {
        if (i < 0 || i >= SlotCount()) return nullptr;
        const TUndoSlot* s = FSlots.Find(std::size_t(i));
        return s && s->Used() ? Decode(*s) : nullptr;
    }
    void StepBack() { --FPos; }
    void StepForward() { ++FPos; }

    // Memory in use, for tests.
    std::size_t TextChunkCount() const { return FTexts.ChunkCount(); }
    std::size_t ContextCount() const { return FContexts.Count(); }

private:
    static constexpr unsigned BlockShift = 16; // 64K records, 1 MiB a block

    void Free(TUndoSlot& slot);
    TUndoBuffItem Decode(const TUndoSlot& s) const;

    TUndoSlots<TUndoSlot, BlockShift> FSlots;
    TUndoTextArena FTexts;
    TUndoContextTable FContexts;
    int FLastGroup = -1;
    int FGroupCount = 0;
    bool FCanUndo = false;
    int FPos = 0;
    int FSavedPos = 0;
    int FTop = 0;
    int FUndoMax = -1;
};

} // namespace kolm
