// Files in code page 932 or in UTF-8: telling which a file is, loading it into the core (UTF-8 is
// converted to the code page when every character comes back as itself), and the bytes a save
// writes in either encoding.
#pragma once

#include "FileEncoding.h"
#include "REDaruCore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolm {

// What a load takes the bytes for: the encoding given, or (Auto) UTF-8 when they are well-formed
// UTF-8 with at least one character that is not ASCII (a byte order mark is one), else code page
// 932 (ASCII alone is the same bytes in both).
enum class TEncodingChoice : std::uint8_t { Auto, Cp932, Utf8 };

struct TLoadedFile {
    TFileEncoding Encoding;
    // For an unconverted file: how many characters the code page cannot hold, the first of them
    // and its line in the file (from 1).
    std::size_t LeftOut = 0;
    char32_t FirstLeftOut = 0;
    int FirstLeftOutLine = 0;
};

// Loads a file into ed with the load flags of LoadFromFile. Reading stops early for a code page
// file: the UTF-8 check ends at the first byte that rules UTF-8 out, and the file is then loaded as
// it is. Throws before anything changes when the file cannot be read, and (with Utf8 chosen) when
// it is not well-formed UTF-8.
TLoadedFile LoadEncodedFile(TREDaruCore& ed, const std::string& fileName, std::uint8_t flags,
                            TEncodingChoice choice = TEncodingChoice::Auto);
// The same for bytes in memory.
TLoadedFile LoadEncodedBytes(TREDaruCore& ed, std::string_view bytes, std::uint8_t flags,
                             TEncodingChoice choice = TEncodingChoice::Auto);

struct TEncodedText {
    std::string Bytes;
    std::size_t LeftOut = 0; // characters the target encoding cannot hold, not written
};

// The document's text as a save with the save flags writes it, in the target's encoding (with the
// mark for UTF-8 with Bom). `doc` says how the rows hold the text. Code page text going to UTF-8
// leaves out bytes that are no character; unconverted UTF-8 going to the code page leaves out the
// characters the code page cannot hold.
TEncodedText EncodeDocument(const TREDaruCore& ed, std::uint8_t flags, const TFileEncoding& doc,
                            const TFileEncoding& target);

// Replaces the file with the bytes as a save does: never half-written, permissions kept.
void WriteWholeFile(const std::string& fileName, std::string_view bytes);

} // namespace kolm
