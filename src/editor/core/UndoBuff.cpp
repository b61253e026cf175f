// Recording into the undo buffer, with the limited buffer's oldest-group eviction.
#include "UndoBuff.h"

#include <algorithm>
#include <new>

namespace kolm {

static_assert(sizeof(TUndoSlot) == 16);

namespace {
// The place of a record with short texts: two offsets in a shared chunk and two lengths.
constexpr unsigned OffBits = 21, LenBits = 11;
constexpr std::uint64_t OffMask = (std::uint64_t(1) << OffBits) - 1;
static_assert(TUndoTextArena::ChunkSize <= OffMask + 1 && TUndoSlot::MaxShortLen == (1u << LenBits) - 1 &&
              2 * TUndoSlot::MaxShortLen <= TUndoTextArena::LongText);

std::uint64_t ShortPlace(std::size_t oldOff, std::size_t newOff, std::size_t oldLen, std::size_t newLen) {
    return oldOff | std::uint64_t(newOff) << OffBits | std::uint64_t(oldLen) << 2 * OffBits |
           std::uint64_t(newLen) << (2 * OffBits + LenBits);
}
} // namespace

TUndoBuff::TUndoBuff() {
    FSlots.Grow(100);
}

TUndoBuffItem TUndoBuff::Decode(const TUndoSlot& s) const {
    const TUndoContext& c = FContexts[s.Context - 1];
    TUndoBuffItem r;
    r.Group = c.Group();
    r.Row = s.Row;
    r.Caret = {c.CaretX(), c.CaretY()};
    r.Kind = TUndoKind(c.Kind());
    r.OldAttr = c.Old();
    r.NewAttr = c.New();
    if (c.Chunk() >= 0) {
        const char* data = FTexts.Data(c.Chunk());
        const std::uint64_t place = s.Place();
        if (c.HasLengths()) {
            r.FOld = {data + s.PlaceLo, c.OldLen()};
            r.FNew = {data + s.PlaceHi, c.NewLen()};
        } else {
            r.FOld = {data + (place & OffMask), place >> 2 * OffBits & TUndoSlot::MaxShortLen};
            r.FNew = {data + (place >> OffBits & OffMask), place >> (2 * OffBits + LenBits)};
        }
    }
    r.FValid = true;
    return r;
}

void TUndoBuff::Free(TUndoSlot& slot) {
    if (!slot.Used()) return;
    const std::uint32_t context = slot.Context - 1;
    if (const std::int32_t chunk = FContexts[context].Chunk(); chunk >= 0) FTexts.Release(chunk);
    FContexts.Release(context);
    slot = TUndoSlot();
}

void TUndoBuff::Clear() {
    FSlots.EmptyAll();
    FTexts.Clear();
    FContexts.Clear();
    FPos = FSavedPos = FTop = 0;
    FCanUndo = false;
}

bool TUndoBuff::Record(int group, int row, TPoint caret, TUndoKind kind, std::string_view oldText,
                       std::string_view newText, const TRowAttr* oldAttr, const TRowAttr* newAttr) {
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
            if (FGroupCount == SlotCount()) Clear();
            return false;
        }
        while (SlotCount() > FUndoMax) {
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
    if (TUndoSlot* old = FSlots.Find(std::size_t(FPos))) Free(*old);
    TUndoSlot& slot = FSlots.At(std::size_t(FPos));
    const TUndoTextPlace place = FTexts.Place(oldText, newText);
    const bool shortTexts =
        oldText.size() <= TUndoSlot::MaxShortLen && newText.size() <= TUndoSlot::MaxShortLen;
    std::uint32_t context;
    try {
        context = FContexts.Add(TUndoContext(group, caret.X, caret.Y, place.Chunk, std::uint8_t(kind),
                                             oldAttr ? TUndoAttr::From(*oldAttr) : TUndoAttr(),
                                             newAttr ? TUndoAttr::From(*newAttr) : TUndoAttr(),
                                             shortTexts ? 0 : std::uint32_t(oldText.size()),
                                             shortTexts ? 0 : std::uint32_t(newText.size())));
    } catch (...) {
        if (place.Chunk >= 0) FTexts.Release(place.Chunk);
        throw;
    }
    const std::uint64_t bits = shortTexts
                                   ? ShortPlace(place.OldOff, place.NewOff, oldText.size(), newText.size())
                                   : place.OldOff | std::uint64_t(place.NewOff) << 32;
    slot = {context + 1, row, std::uint32_t(bits), std::uint32_t(bits >> 32)};
    ++FPos;
    FTop = FPos;
    FLastGroup = group;
    return true;
}

} // namespace kolm
