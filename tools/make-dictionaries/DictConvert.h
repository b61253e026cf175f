// Conversion of the Debian word list and the two dictd dictionaries into the program's dictionary
// files, all in code page 932 with CR LF line ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolm::dicttool {

struct TStats {
    std::size_t Entries = 0; // entries or lines read
    std::size_t Written = 0; // words, pairs or lines written
    std::size_t LeftOut = 0; // pairs or lines left out for a character the code page lacks
    std::size_t Lost = 0;    // entries of which nothing was written
};

// Code page 932 bytes of UTF-8 text: the JIS X 0208 characters that the code page decodes elsewhere
// go to their JIS codes, Latin letters lose their diacritics. With `strict`, any other character
// the code page lacks makes the result empty with ok false; otherwise it becomes "〓".
std::string ToCp932(std::string_view utf8, bool strict, bool* ok = nullptr);

// english.dic from a word list (one word a line, UTF-8).
std::string MakeEnglishDic(std::string_view words, TStats* stats = nullptr);

// A dictd dictionary: the index text and the uncompressed data.
struct TDictd {
    std::string Index;
    std::string Data;
};
// Reads "<base>.index" and "<base>.dict.dz" (or "<base>.dict"); throws std::runtime_error.
TDictd ReadDictd(const std::string& base);

std::string MakeEToJ(const TDictd& dict, TStats* stats = nullptr);
std::string MakeJToE(const TDictd& dict, TStats* stats = nullptr);

} // namespace kolm::dicttool
