// Texts of undo records, kept in large shared chunks: a record's two texts live in one chunk, which
// counts one reference per record and is recycled when the last of them is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolm {

// Where the two texts of a record were put: both in chunk Chunk (-1 when both are empty).
struct TUndoTextPlace {
    std::int32_t Chunk = -1;
    std::size_t OldOff = 0;
    std::size_t NewOff = 0;
};

class TUndoTextArena {
public:
    static constexpr std::size_t ChunkSize = std::size_t(2) << 20;
    // Records whose texts together are longer get a chunk of their own.
    static constexpr std::size_t LongText = ChunkSize / 4;
    // Emptied chunks kept for reuse, so that recording does not map and fault in fresh memory.
    static constexpr std::size_t SpareChunks = 8;

    TUndoTextArena() = default;
    TUndoTextArena(const TUndoTextArena&) = delete;
    TUndoTextArena& operator=(const TUndoTextArena&) = delete;
    ~TUndoTextArena();

    // Stores both texts of one record and takes one reference to their chunk.
    TUndoTextPlace Place(std::string_view oldText, std::string_view newText);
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
    TUndoTextPlace PlaceLong(std::string_view oldText, std::string_view newText);

    static constexpr std::size_t NoHint = std::size_t(-1);
    std::vector<TChunk> FChunks;
    std::vector<std::int32_t> FFree;
    std::vector<char*> FSpare;
    std::int32_t FCurrent = -1;
    // Where the last old and new texts ended in the current chunk. Folding walks a paragraph row by
    // row: each old row continues the last one, and the new rows are pieces of the same bytes, so
    // most texts are found there and stored once.
    std::size_t FOldHint = NoHint;
    std::size_t FNewHint = NoHint;
};

} // namespace kolm
