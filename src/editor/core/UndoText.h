// Texts of undo records, kept in large shared chunks: each record's text has bytes of its own in a
// chunk, which counts one reference per record and is recycled when the last of them is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolm {

// Where a text was put: at Off in chunk Chunk (-1 for an empty text).
struct TUndoTextPlace {
    std::int32_t Chunk = -1;
    std::size_t Off = 0;
};

class TUndoTextArena {
public:
    static constexpr std::size_t ChunkSize = std::size_t(2) << 20;
    // Longer texts get a chunk of their own.
    static constexpr std::size_t LongText = ChunkSize / 4;
    // Emptied chunks kept for reuse, so that recording does not map and fault in fresh memory.
    static constexpr std::size_t SpareChunks = 8;

    TUndoTextArena() = default;
    TUndoTextArena(const TUndoTextArena&) = delete;
    TUndoTextArena& operator=(const TUndoTextArena&) = delete;
    ~TUndoTextArena();

    // Stores a text and takes one reference to its chunk.
    TUndoTextPlace Place(std::string_view text);
    void Release(std::int32_t chunk);
    const char* Data(std::int32_t chunk) const { return FChunks[std::size_t(chunk)].Data; }
    // Forgets every text; chunks go to the spares as far as they fit.
    void Clear();

    std::size_t ChunkCount() const { return FChunks.size() - FFree.size(); }

private:
    struct TChunk {
        char* Data = nullptr;
        std::size_t Capacity = 0;
        std::size_t Used = 0;
        std::size_t Refs = 0;
    };
    std::int32_t NewChunk(std::size_t capacity);
    // Puts c in the list; frees its data when the list cannot take it.
    std::int32_t Add(const TChunk& c);
    void Drop(TChunk& c);

    std::vector<TChunk> FChunks;
    std::vector<std::int32_t> FFree;
    std::vector<char*> FSpare;
    std::int32_t FCurrent = -1;
};

} // namespace kolm
