// Recording into the undo buffer, with the limited buffer's oldest-group eviction.
#include "UndoBuff.h"

#include "Prefault.h"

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

void TUndoBuff::Reserve(std::size_t records, std::size_t textBytes, std::vector<TMemoryRange>& fresh) {
    if (FUndoMax >= 0) records = std::min(records, std::size_t(FUndoMax));
    try {
        FSlots.Reserve(std::size_t(FPos) + records, fresh);
        FTexts.Reserve(textBytes, fresh);
    } catch (const std::bad_alloc&) {
        // Only a head start: recording maps its memory as it goes.
    }
}

void TUndoBuff::Trim() {
    FSlots.Trim();
    FTexts.Trim();
}

void TUndoBuff::TakeBatch(TUndoBatch& out) {
    out = TUndoBatch();
    std::vector<std::int32_t> contexts(FContexts.Capacity(), -1);
    std::vector<std::int32_t> chunks;
    for (int i = 0; i < FPos; ++i) {
        const TUndoSlot* s = FSlots.Find(std::size_t(i));
        if (!s || !s->Used()) continue;
        std::int32_t& c = contexts[s->Context - 1];
        if (c < 0) {
            TUndoContext ctx = FContexts[s->Context - 1];
            if (const std::int32_t chunk = ctx.Chunk(); chunk >= 0) {
                if (std::size_t(chunk) >= chunks.size()) chunks.resize(std::size_t(chunk) + 1, -1);
                std::int32_t& k = chunks[std::size_t(chunk)];
                if (k < 0) {
                    // A chunk of the texts' own size: the buffer's chunks are large and reused.
                    const std::size_t used = FTexts.Used(chunk);
                    k = std::int32_t(out.Chunks.size());
                    out.Chunks.push_back(
                        std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(used, 1)));
                    std::copy_n(FTexts.Data(chunk), used, out.Chunks.back().get());
                    out.ChunkSizes.push_back(used);
                }
                ctx.SetChunk(k);
            }
            c = std::int32_t(out.Contexts.size());
            out.Contexts.push_back(ctx);
        }
        TUndoSlot slot = *s;
        slot.Context = std::uint32_t(c) + 1;
        out.Slots.push_back(slot);
    }
    Clear();
}

bool TUndoBuff::Append(TUndoBatch& batch, int rowShift, const std::function<TPoint(TPoint)>& caretOf) {
    if (FUndoMax >= 0) return false;
    if (batch.Empty()) return true;
    // References: one to a context and one to its chunk for every record.
    std::vector<std::uint32_t> uses(batch.Contexts.size(), 0);
    for (const TUndoSlot& s : batch.Slots)
        ++uses[s.Context - 1];
    std::vector<std::size_t> chunkUses(batch.Chunks.size(), 0);
    for (std::size_t c = 0; c < batch.Contexts.size(); ++c)
        if (const std::int32_t k = batch.Contexts[c].Chunk(); k >= 0) chunkUses[std::size_t(k)] += uses[c];
    std::vector<std::int32_t> chunks(batch.Chunks.size(), -1);
    for (std::size_t k = 0; k < batch.Chunks.size(); ++k)
        if (chunkUses[k] > 0)
            chunks[k] = FTexts.Adopt(batch.Chunks[k].release(), batch.ChunkSizes[k], chunkUses[k]);
    std::vector<std::uint32_t> contexts(batch.Contexts.size());
    for (std::size_t c = 0; c < batch.Contexts.size(); ++c) {
        TUndoContext ctx = batch.Contexts[c];
        if (const std::int32_t k = ctx.Chunk(); k >= 0) ctx.SetChunk(chunks[std::size_t(k)]);
        ctx.SetCaret(caretOf({ctx.CaretX(), ctx.CaretY()}));
        contexts[c] = uses[c] > 0 ? FContexts.AddCounted(ctx, uses[c]) : 0;
    }
    // What Record does for each, in the unlimited buffer.
    for (const TUndoSlot& s : batch.Slots) {
        const int group = FContexts[contexts[s.Context - 1]].Group();
        if (group == FLastGroup)
            ++FGroupCount;
        else
            FGroupCount = 0;
        if (FPos >= SlotCount() - 1) FSlots.PushBack();
        if (TUndoSlot* old = FSlots.Find(std::size_t(FPos))) Free(*old);
        FSlots.At(std::size_t(FPos)) = {contexts[s.Context - 1] + 1, s.Row + rowShift, s.PlaceLo, s.PlaceHi};
        ++FPos;
        FTop = FPos;
        FLastGroup = group;
    }
    FCanUndo = true;
    batch = TUndoBatch();
    return true;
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
