// Chunked storage of undo record texts.
#include "UndoText.h"

#include "Prefault.h"

#include <algorithm>
#include <cstring>

namespace kolm {

TUndoTextArena::~TUndoTextArena() {
    for (TChunk& c : FChunks)
        delete[] c.Data;
    for (char* p : FSpare)
        delete[] p;
}

std::int32_t TUndoTextArena::NewChunk(std::size_t capacity) {
    char* data;
    if (capacity == ChunkSize && !FSpare.empty()) {
        data = FSpare.back();
        FSpare.pop_back();
    } else {
        data = new char[capacity];
        // A long text fills its chunk at once; a second chunk means a large recording.
        if (capacity != ChunkSize || ChunkCount() > 0) PrefaultForWriting(data, capacity);
    }
    return Add({data, capacity, 0, 0});
}

std::int32_t TUndoTextArena::Add(const TChunk& c) {
    if (!FFree.empty()) {
        const std::int32_t index = FFree.back();
        FFree.pop_back();
        FChunks[std::size_t(index)] = c;
        return index;
    }
    try {
        FChunks.push_back(c);
    } catch (...) {
        delete[] c.Data;
        throw;
    }
    return std::int32_t(FChunks.size() - 1);
}

void TUndoTextArena::Drop(TChunk& c) {
    if (c.Capacity == ChunkSize && FSpare.size() < SpareChunks)
        FSpare.push_back(c.Data);
    else
        delete[] c.Data;
    c = TChunk();
}

namespace {
// Whether t is at `at` in the chunk's first `used` bytes. Those may end inside t: then the rest of
// t is appended, which keeps a run of consecutive rows one copy of their bytes.
inline bool Match(char* data, std::size_t& used, std::string_view t, std::size_t at) {
    if (at > used) return false;
    const std::size_t avail = used - at;
    const std::size_t n = std::min(avail, t.size());
    if (n > 0 && (data[at] != t[0] || std::memcmp(data + at, t.data(), n) != 0)) return false;
    if (avail < t.size()) {
        std::memcpy(data + used, t.data() + avail, t.size() - avail);
        used += t.size() - avail;
    }
    return true;
}

inline std::size_t Append(char* data, std::size_t& used, std::string_view t) {
    const std::size_t at = used;
    std::memcpy(data + at, t.data(), t.size());
    used += t.size();
    return at;
}
} // namespace

TUndoTextPlace TUndoTextArena::PlaceLong(std::string_view oldText, std::string_view newText) {
    // One text is often the start of the other (a row cut short, or a row with the next one joined
    // to it): then its bytes are stored once.
    const std::string_view& longer = oldText.size() >= newText.size() ? oldText : newText;
    const std::string_view& shorter = oldText.size() >= newText.size() ? newText : oldText;
    const bool shared = longer.substr(0, shorter.size()) == shorter;
    TUndoTextPlace p;
    p.Chunk = NewChunk(shared ? longer.size() : oldText.size() + newText.size());
    TChunk& c = FChunks[std::size_t(p.Chunk)];
    if (shared) {
        Append(c.Data, c.Used, longer);
    } else {
        Append(c.Data, c.Used, oldText);
        p.NewOff = Append(c.Data, c.Used, newText);
    }
    c.Refs = 1;
    return p;
}

TUndoTextPlace TUndoTextArena::Place(std::string_view oldText, std::string_view newText) {
    const std::size_t total = oldText.size() + newText.size();
    if (total == 0) return {};
    if (total > LongText) return PlaceLong(oldText, newText);
    if (FCurrent < 0 ||
        FChunks[std::size_t(FCurrent)].Capacity - FChunks[std::size_t(FCurrent)].Used < total) {
        FCurrent = NewChunk(ChunkSize);
        FOldHint = FNewHint = NoHint;
    }
    TChunk& c = FChunks[std::size_t(FCurrent)];
    TUndoTextPlace p;
    p.Chunk = FCurrent;
    if (!oldText.empty()) {
        p.OldOff = Match(c.Data, c.Used, oldText, FOldHint) ? FOldHint : Append(c.Data, c.Used, oldText);
        FOldHint = p.OldOff + oldText.size();
    }
    if (!newText.empty()) {
        if (Match(c.Data, c.Used, newText, FNewHint))
            p.NewOff = FNewHint;
        else if (!oldText.empty() && Match(c.Data, c.Used, newText, p.OldOff))
            p.NewOff = p.OldOff;
        else
            p.NewOff = Append(c.Data, c.Used, newText);
        FNewHint = p.NewOff + newText.size();
    }
    ++c.Refs;
    return p;
}

void TUndoTextArena::Release(std::int32_t chunk) {
    TChunk& c = FChunks[std::size_t(chunk)];
    if (--c.Refs > 0) return;
    if (chunk == FCurrent) {
        // Nothing lives in it: start it over.
        c.Used = 0;
        FOldHint = FNewHint = NoHint;
        return;
    }
    Drop(c);
    FFree.push_back(chunk);
}

void TUndoTextArena::Clear() {
    for (TChunk& c : FChunks)
        Drop(c);
    FChunks.clear();
    FFree.clear();
    FCurrent = -1;
    FOldHint = FNewHint = NoHint;
}

} // namespace kolm
