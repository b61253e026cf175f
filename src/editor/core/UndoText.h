// Texts of undo records, kept in large shared chunks: recording a row change copies its bytes once
// into the current chunk instead of allocating two strings per record. A chunk is freed when the
// last record that uses it is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kolm {

struct TUndoText {
    const char* Data = nullptr;
    std::uint32_t Size = 0;
    std::int32_t Chunk = -1; // -1: empty, no chunk
    std::string_view View() const { return {Data, Size}; }
};

class TUndoTextArena {
public:
    TUndoText Add(std::string_view s);
    // The first n bytes of a stored text, sharing its memory.
    TUndoText Prefix(const TUndoText& t, std::size_t n);
    void Release(TUndoText& t);
    void Clear();
    std::size_t ChunkCount() const;

private:
    // The memory of a chunk, freed with it.
    struct TChunkMemory {
        char* Data = nullptr;
        std::size_t Size = 0;
        TChunkMemory() = default;
        TChunkMemory(char* p, std::size_t n) : Data(p), Size(n) {}
        TChunkMemory(TChunkMemory&& o) noexcept : Data(o.Data), Size(o.Size) { o.Data = nullptr; }
        TChunkMemory& operator=(TChunkMemory&& o) noexcept;
        ~TChunkMemory();
        char* get() const { return Data; }
    };
    struct TChunk {
        TChunkMemory Data;
        std::size_t Capacity = 0;
        std::size_t Used = 0;
        std::size_t Refs = 0;
    };
    std::int32_t NewChunk(std::size_t capacity);

    static constexpr std::size_t ChunkSize = 2 << 20;
    std::vector<TChunk> FChunks;
    std::vector<std::int32_t> FFree;
    std::int32_t FCurrent = -1;
};

} // namespace kolm
