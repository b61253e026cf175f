// The word list's index and its table of lines. The table keeps the test exact without scanning
// the list: "at or after the index entry" only needs the last place the line stands.
#include "dictionary/core/WordList.h"

#include <cp932/Search.h>

namespace kolm::dictionary {

void TWordList::Assign(std::string text) {
    FText = std::move(text);
    BuildIndex();
    FLastLine.clear();
    FLastLine.reserve(FText.size() / 8);
    const std::string_view all(FText);
    std::size_t start = 0;
    for (std::size_t end = all.find("\r\n"); end != std::string_view::npos; end = all.find("\r\n", start)) {
        FLastLine[all.substr(start, end - start)] = start;
        start = end + 2;
    }
}

void TWordList::BuildIndex() {
    FIndex[0] = 0;
    for (std::size_t l = 1; l < 26; ++l) {
        const char needle[3] = {'\r', '\n', char('a' + l)};
        const std::size_t p = FText.find(std::string_view(needle, 3), FIndex[l - 1]);
        FIndex[l] = p == std::string::npos ? FIndex[l - 1] : p;
    }
}

bool TWordList::Knows(std::string_view word) const {
    if (word.empty()) return false;
    const std::string lowered = cp932::ToLowerAnsi(std::string(word));
    const auto it = FLastLine.find(lowered);
    if (it == FLastLine.end()) return false;
    const char first = lowered[0];
    const std::size_t from = first >= 'a' && first <= 'z' ? IndexEntry(first) : 0;
    return it->second >= from;
}

} // namespace kolm::dictionary
