// The recovery file: what an unsaved document needs to come back after the program was killed.
// A header of "key value" lines, a blank line, then the document's bytes as a save writes them:
//
//   KolmEditor recovery 1
//   encoding cp932
//   file <the document's path, percent-encoded; empty for a new document>
//   caret <paragraph> <byte in the paragraph>
//   foldmode <0, 1 or 2>
//   time <seconds since 1970>
//   size <bytes of the document>
//
// The file comes from disk, so reading it checks everything: a damaged or hostile file is refused
// with the reason, never half read.
#pragma once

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

// Percent-encoding of a path: every byte but A-Z a-z 0-9 - . _ ~ / as %XX.
std::string EncodePath(std::string_view bytes);
std::optional<std::string> DecodePath(std::string_view text);

// The header is read only this far: a longer one is no recovery file.
constexpr std::size_t kMaxHeader = 64 * 1024;

} // namespace kolm::recovery
