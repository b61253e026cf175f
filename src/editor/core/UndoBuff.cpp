// Recording into the undo buffer, with the limited buffer's oldest-group eviction.
#include "UndoBuff.h"

#include <new>
#include <stdexcept>

namespace kolm {

// Keeps each record as a small slot that points to a text in the arena and to an entry in the
// context table. Record makes room, releases whatever the target slot held, stores text and
// context, and only then fills the slot and advances the position. Store, TextAt and Drop share
// one packed layout for a text's place and must change together. Decode turns a slot back into the
// item that undo and redo read.
static_assert(sizeof(TUndoSlot) == 16);

namespace {
constexpr unsigned OffBits = 21, LenBits = 20, ChunkBits = 22;
constexpr std::uint64_t OwnChunk = std::uint64_t(1) << 63;
constexpr std::uint64_t Mask(unsigned bits) {
    return (std::uint64_t(1) << bits) - 1;
}
static_assert(OffBits + LenBits + ChunkBits == 63 && TUndoTextArena::ChunkSize <= Mask(OffBits) + 1 &&
              TUndoTextArena::LongText <= Mask(LenBits));
} // namespace

std::uint64_t TUndoBuff::Store(std::string_view text) {
    if (text.size() > Mask(32)) throw std::length_error("an undo record's text is too long");
    const TUndoTextPlace p = FTexts.Place(text);
    // Zero is free to mean no text: a nonempty text has either bit 63 or some length bit set.
    if (p.Chunk < 0) return 0;
    const auto chunk = std::uint64_t(p.Chunk);
    if (text.size() > TUndoTextArena::LongText) return OwnChunk | chunk << 32 | text.size();
    // The chunk number must fit its 22 bits. The text is already placed by now, so it is released
    // before the throw.
    if (chunk > Mask(ChunkBits)) {
        FTexts.Release(p.Chunk);
        throw std::length_error("the undo history holds too many text chunks");
    }
    return p.Off | std::uint64_t(text.size()) << OffBits | chunk << (OffBits + LenBits);
}

std::string_view TUndoBuff::TextAt(std::uint64_t place) const {
    if (place == 0) return {};
    if (place & OwnChunk)
        return {FTexts.Data(std::int32_t(place >> 32 & Mask(31))), std::size_t(place & Mask(32))};
    return {FTexts.Data(std::int32_t(place >> (OffBits + LenBits))) + (place & Mask(OffBits)),
            std::size_t(place >> OffBits & Mask(LenBits))};
}

void TUndoBuff::Drop(std::uint64_t place) {
    if (place == 0) return;
    FTexts.Release(std::int32_t(place & OwnChunk ? place >> 32 & Mask(31) : place >> (OffBits + LenBits)));
}

TUndoBuff::TUndoBuff() {
    FSlots.Grow(100);
}

TUndoBuffItem TUndoBuff::Decode(const TUndoSlot& s) const {
    // Contexts are stored plus one so that 0 marks an empty slot; the slot must therefore be in
    // use here.
    const TUndoContext& c = FContexts[s.Context - 1];
    TUndoBuffItem r;
    r.Group = c.Group();
    r.Row = s.Row;
    r.Caret = {c.CaretX(), c.CaretY()};
    r.Kind = TUndoKind(c.Kind());
    r.OldAttr = c.Old();
    r.NewAttr = c.New();
    r.FText = TextAt(s.Place());
    r.FValid = true;
    return r;
}

void TUndoBuff::Free(TUndoSlot& slot) {
    if (!slot.Used()) return;
    Drop(slot.Place());
    FContexts.Release(slot.Context - 1);
    slot = TUndoSlot();
}

void TUndoBuff::Clear() {
    FSlots.EmptyAll();
    FTexts.Clear();
    FContexts.Clear();
    FPos = FSavedPos = FTop = 0;
    FCanUndo = false;
}

bool TUndoBuff::Record(int group, int row, TPoint caret, TUndoKind kind, std::string_view text,
                       const TRowAttr* oldAttr, const TRowAttr* newAttr) {
    // Counts the records after the group's first, which itself leaves the count at 0.
    if (group == FLastGroup)
        ++FGroupCount;
    else
        FGroupCount = 0;
    FCanUndo = true;

    if (FUndoMax < 0) {
        if (FPos >= SlotCount() - 1) FSlots.PushBack();
    } else {
        if (FGroupCount >= SlotCount()) {
            FCanUndo = false;
            // With 100 slots, a group's 101st record brings the count to 100 and clears the
            // history, since the group can no longer be undone whole. While the slot count stays
            // the same, its later records are just refused.
            if (FGroupCount == SlotCount()) Clear();
            return false;
        }
        while (SlotCount() > FUndoMax) {
            // Frees the record before its slot goes, so that its text and context are released
            // too.
            if (TUndoSlot* s = FSlots.Find(FSlots.Size() - 1)) Free(*s);
            FSlots.PopBack();
        }
        FSlots.Grow(std::size_t(FUndoMax));
        if (FPos > SlotCount()) FPos = SlotCount();
        if (FTop > SlotCount()) FTop = SlotCount();
        if (SlotCount() == 0) {
            FCanUndo = false;
            return false;
        }
        const TUndoSlot* first = FSlots.Find(0);
        // Evicts the whole oldest group, so no half operation is left to undo. With 5 slots,
        // groups 1, 1, 2, 2 and the position at 4, both records of group 1 go and the position
        // becomes 2.
        if (FPos >= SlotCount() - 1 && first && first->Used()) {
            const int oldest = FContexts[first->Context - 1].Group();
            for (TUndoSlot* s; (s = FSlots.Find(0)) && s->Used() &&
                               FContexts[s->Context - 1].Group() == oldest && FPos > 0;) {
                Free(*s);
                FSlots.PopFront();
                FSlots.PushBack();
                --FPos;
                if (FSavedPos > 0)
                    --FSavedPos;
                else
                    FSavedPos = -1; // the saved state is no longer reachable
            }
        }
    }

    if (FPos >= SlotCount()) return false;
    // The slot may still hold an undone record, which this one replaces.
    if (TUndoSlot* old = FSlots.Find(std::size_t(FPos))) Free(*old);
    TUndoSlot& slot = FSlots.At(std::size_t(FPos));
    const std::uint64_t place = Store(text);
    std::uint32_t context;
    try {
        context = FContexts.Add(TUndoContext(group, caret.X, caret.Y, std::uint8_t(kind),
                                             oldAttr ? TUndoAttr::From(*oldAttr) : TUndoAttr(),
                                             newAttr ? TUndoAttr::From(*newAttr) : TUndoAttr()));
    } catch (...) {
        // The slot does not refer to the new text yet, so nothing else would release it.
        Drop(place);
        throw;
    }
    slot = {context + 1, row, 0, 0};
    slot.SetPlace(place);
    ++FPos;
    // Cuts off any undone records further on from redo.
    FTop = FPos;
    FLastGroup = group;
    return true;
}

} // namespace kolm
