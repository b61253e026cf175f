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

// RowRestyled: the row's record changed and its text did not; the record keeps no text.
enum class TUndoKind : std::uint8_t { RowInserted = 0, RowDeleted = 1, RowChanged = 2, RowRestyled = 3 };

// A record as the buffer stores it, 16 bytes; the rest is in its context. All zero is an empty
// slot. A record keeps one text: the one its row does not hold at the buffer's position (the row's
// text before the change while the change is done, the text after it once it is undone), so that
// undo and redo swap it with the row's. Place says where it is (0: empty): a text of its own chunk
// has bit 63 set, the chunk in bits 32-62 and the length in bits 0-31; any other has its offset
// in bits 0-20, its length in bits 21-40 and the chunk in bits 41-62.
struct TUndoSlot {
    std::uint32_t Context; // + 1; 0: empty
    std::int32_t Row;
    std::uint32_t PlaceLo;
    std::uint32_t PlaceHi;

    bool Used() const { return Context != 0; }
    std::uint64_t Place() const { return PlaceLo | std::uint64_t(PlaceHi) << 32; }
    void SetPlace(std::uint64_t p) {
        PlaceLo = std::uint32_t(p);
        PlaceHi = std::uint32_t(p >> 32);
    }
};

// One record of the buffer, as undo and redo read it; its text is valid until the buffer changes.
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
    // The text the record gives its row on the next undo or redo of it: of a done change the row's
    // text before it (empty for an inserted row), of an undone one the text after it (empty for a
    // deleted row).
    std::string_view Text() const { return FText; }

    explicit operator bool() const { return FValid; }
    bool operator==(std::nullptr_t) const { return !FValid; }
    const TUndoBuffItem* operator->() const { return this; }

private:
    friend class TUndoBuff;
    TUndoBuffItem() = default;
    std::string_view FText;
    bool FValid = false;
};

class TUndoBuff {
public:
    TUndoBuff();

    // Writes a record for `group` that keeps `text`, the text its row does not hold after the change.
    // Returns false when a limited buffer refused it.
    bool Record(int group, int row, TPoint caret, TUndoKind kind, std::string_view text,
                const TRowAttr* oldAttr, const TRowAttr* newAttr);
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

    // The record in slot i, which is used, gives its text to `put` and keeps `keep` from then on:
    // undoing or redoing it swaps its text with its row's. `keep` may be a view of the row that
    // `put` rewrites; when `put` throws, the record is as it was.
    template <class Put> void Exchange(int i, std::string_view keep, Put&& put) {
        TUndoSlot& s = *FSlots.Find(std::size_t(i));
        const std::uint64_t kept = Store(keep);
        try {
            put(TextAt(s.Place()));
        } catch (...) {
            Drop(kept);
            throw;
        }
        Drop(s.Place());
        s.SetPlace(kept);
    }

    // Memory in use, for tests.
    std::size_t TextChunkCount() const { return FTexts.ChunkCount(); }
    std::size_t ContextCount() const { return FContexts.Count(); }

private:
    static constexpr unsigned BlockShift = 16; // 64K records, 1 MiB a block

    void Free(TUndoSlot& slot);
    TUndoBuffItem Decode(const TUndoSlot& s) const;
    // A text put in the arena, as a slot's place; the text at a place, and its release.
    std::uint64_t Store(std::string_view text);
    std::string_view TextAt(std::uint64_t place) const;
    void Drop(std::uint64_t place);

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
