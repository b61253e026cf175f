// Chunked storage of undo record texts.
#include "UndoText.h"

#include <cstring>

namespace kolm {

TUndoTextArena::TChunkMemory::~TChunkMemory() { delete[] Data; }

TUndoTextArena::TChunkMemory& TUndoTextArena::TChunkMemory::operator=(TChunkMemory&& o) noexcept {
    if (this != &o) {
        delete[] Data;
        Data = o.Data;
        Size = o.Size;
        o.Data = nullptr;
    }
    return *this;
}

std::int32_t TUndoTextArena::NewChunk(std::size_t capacity) {
    std::int32_t index;
    if (!FFree.empty()) {
        index = FFree.back();
        FFree.pop_back();
    } else {
        index = std::int32_t(FChunks.size());
        FChunks.emplace_back();
    }
    TChunk& c = FChunks[std::size_t(index)];
    c.Data = TChunkMemory(new char[capacity], capacity);
    c.Capacity = capacity;
    c.Used = 0;
    c.Refs = 0;
    return index;
}

TUndoText TUndoTextArena::Add(std::string_view s) {
    TUndoText t;
    if (s.empty())
        return t;
    std::int32_t index;
    if (s.size() > ChunkSize / 4) {
        // A long text gets a chunk of its own, freed with its record.
        index = NewChunk(s.size());
    } else {
        if (FCurrent < 0 || FChunks[std::size_t(FCurrent)].Capacity - FChunks[std::size_t(FCurrent)].Used < s.size()) {
            if (FCurrent >= 0 && FChunks[std::size_t(FCurrent)].Refs == 0) {
                FChunks[std::size_t(FCurrent)].Used = 0; // nothing lives in it: start it over
            } else {
                FCurrent = NewChunk(ChunkSize);
            }
        }
        index = FCurrent;
    }
    TChunk& c = FChunks[std::size_t(index)];
    char* p = c.Data.get() + c.Used;
    std::memcpy(p, s.data(), s.size());
    c.Used += s.size();
    ++c.Refs;
    t.Data = p;
    t.Size = std::uint32_t(s.size());
    t.Chunk = index;
    return t;
}

TUndoText TUndoTextArena::Prefix(const TUndoText& t, std::size_t n) {
    if (n == 0 || t.Chunk < 0)
        return TUndoText();
    ++FChunks[std::size_t(t.Chunk)].Refs;
    TUndoText p = t;
    p.Size = std::uint32_t(n);
    return p;
}

void TUndoTextArena::Release(TUndoText& t) {
    if (t.Chunk >= 0) {
        TChunk& c = FChunks[std::size_t(t.Chunk)];
        if (--c.Refs == 0 && t.Chunk != FCurrent) {
            c.Data = TChunkMemory();
            c.Capacity = c.Used = 0;
            FFree.push_back(t.Chunk);
        }
    }
    t = TUndoText();
}

void TUndoTextArena::Clear() {
    FChunks.clear();
    FFree.clear();
    FCurrent = -1;
}

std::size_t TUndoTextArena::ChunkCount() const { return FChunks.size() - FFree.size(); }

} // namespace kolm
