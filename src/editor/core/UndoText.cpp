// Chunked storage of undo record texts.
#include "UndoText.h"

#include "Prefault.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace kolm {

// Short texts are appended to the current chunk until one does not fit, and a chunk left behind
// lives until Release drops its last reference. Its memory can then return through the spares to
// NewChunk, and its index through FFree to Add, so the indexes held by other records stay valid.
TUndoTextArena::~TUndoTextArena() {
    for (TChunk& c : FChunks)
        std::free(c.Data);
    for (char* p : FSpare)
        std::free(p);
}

std::int32_t TUndoTextArena::NewChunk(std::size_t capacity) {
    char* data;
    if (capacity == ChunkSize && !FSpare.empty()) {
        data = FSpare.back();
        FSpare.pop_back();
    } else {
        // A long text fills its chunk at once; a second chunk means a large recording.
        if (capacity != ChunkSize || ChunkCount() > 0) {
            data = static_cast<char*>(NewMappedBlock(capacity, capacity == ChunkSize));
        } else {
            data = static_cast<char*>(std::malloc(capacity));
            if (!data) throw std::bad_alloc();
        }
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
        std::free(c.Data);
        throw;
    }
    return std::int32_t(FChunks.size() - 1);
}

void TUndoTextArena::Drop(TChunk& c) {
    if (c.Capacity == ChunkSize && FSpare.size() < SpareChunks)
        FSpare.push_back(c.Data);
    else
        std::free(c.Data);
    // The reset leaves null data and capacity 0, so the destructor and Clear can pass over a slot
    // already on the free list.
    c = TChunk();
}

TUndoTextPlace TUndoTextArena::Place(std::string_view text) {
    if (text.empty()) return {};
    TUndoTextPlace p;
    if (text.size() > LongText) {
        p.Chunk = NewChunk(text.size());
    } else {
        // A chunk replaced here still has references: an emptied current chunk was reset to Used
        // 0, where any short text fits. Its last Release therefore recycles it.
        if (FCurrent < 0 ||
            FChunks[std::size_t(FCurrent)].Capacity - FChunks[std::size_t(FCurrent)].Used < text.size())
            FCurrent = NewChunk(ChunkSize);
        p.Chunk = FCurrent;
    }
    // Taken only after NewChunk, which may grow FChunks and move its elements.
    TChunk& c = FChunks[std::size_t(p.Chunk)];
    p.Off = c.Used;
    std::memcpy(c.Data + c.Used, text.data(), text.size());
    c.Used += text.size();
    ++c.Refs;
    return p;
}

void TUndoTextArena::Release(std::int32_t chunk) {
    TChunk& c = FChunks[std::size_t(chunk)];
    if (--c.Refs > 0) return;
    if (chunk == FCurrent) {
        // Nothing lives in it: start it over.
        c.Used = 0;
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
}

} // namespace kolm
