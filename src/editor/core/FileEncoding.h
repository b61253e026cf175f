// The encoding of a document's file, as a small value the window keeps beside the file name.
#pragma once

#include <cstdint>

namespace kolm {

enum class TEncoding : std::uint8_t { Cp932, Utf8 };

// How a document's file is written, and how its rows hold the text.
struct TFileEncoding {
    TEncoding Encoding = TEncoding::Cp932;
    bool Bom = false; // UTF-8 that starts with a byte order mark; a save writes it again
    // UTF-8 with characters the code page cannot hold: the rows hold the file's UTF-8 bytes (after
    // the mark) unconverted, and the document is for reading only.
    bool Unconverted = false;

    bool operator==(const TFileEncoding&) const = default;
};

} // namespace kolm
