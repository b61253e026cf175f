// The recovery file: what an unsaved document needs to come back after the program was killed.
// A header of "key value" lines, a blank line, then the document's rows as a plain save writes
// them in the code page; the encoding line says how the document's file is written:
//
//   KolmEditor recovery 1
//   encoding <cp932, utf-8, utf-8-bom; with -unconverted for UTF-8 text kept as its own bytes>
//   file <the document's path, percent-encoded; empty for a new document>
//   caret <paragraph> <byte in the paragraph>
//   foldmode <0, 1 or 2>
//   time <seconds since 1970>
//   size <bytes of the document>
//
// The file comes from disk, so reading it checks everything: a damaged or hostile file is refused
// with the reason, never half read.
#pragma once

#include <editor/core/FileEncoding.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolm::recovery {

struct TRecoveryRecord {
    std::string FileName; // the system's bytes; empty: a new document
    std::string Encoding = "cp932";
    std::int64_t CaretParagraph = 0;
    std::int64_t CaretByte = 0;
    int FoldMode = 1;
    std::int64_t Time = 0;
    std::string Text;
};

// The header for a record, up to and with the blank line; the size is that of record.Text.
std::string RecoveryHeader(const TRecoveryRecord& record);
// The whole file.
std::string RecoveryImage(const TRecoveryRecord& record);
// A file's bytes as a record, or nullopt with why set (in Japanese, for the user).
std::optional<TRecoveryRecord> ParseRecovery(std::string_view image, std::string& why);

// The encoding line's value for a document's file encoding, and back (nullopt: no such name).
std::string EncodingName(const TFileEncoding& encoding);
std::optional<TFileEncoding> EncodingOfName(std::string_view name);

// Percent-encoding of a path: every byte but A-Z a-z 0-9 - . _ ~ / as %XX.
std::string EncodePath(std::string_view bytes);
std::optional<std::string> DecodePath(std::string_view text);

// The header is read only this far: a longer one is no recovery file.
constexpr std::size_t kMaxHeader = 64 * 1024;

} // namespace kolm::recovery
