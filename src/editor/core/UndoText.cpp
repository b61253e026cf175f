// Chunked storage of undo record texts.
#include "UndoText.h"

#include <cstring>
#include <new>

#include <sys/mman.h>

namespace kolm {

// Chunks are mapped directly and offered to the kernel as huge pages: a large edit records hundreds
// of megabytes, and touching them page by page would cost more than copying the texts.
TUndoTextArena::TChunkMemory::~TChunkMemory() {
    if (Data)
        munmap(Data, Size);
}

TUndoTextArena::TChunkMemory& TUndoTextArena::TChunkMemory::operator=(TChunkMemory&& o) noexcept {
    if (this != &o) {
        if (Data)
            munmap(Data, Size);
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
    void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    if (capacity >= ChunkSize)
        madvise(p, capacity, MADV_HUGEPAGE);
    c.Data = TChunkMemory(static_cast<char*>(p), capacity);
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
