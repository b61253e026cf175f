// A word list of the spell checker: one small-letter word a line, each line ended by CR LF, the
// words of one first letter together and the letter groups from a to z.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kolm::dictionary {

class TWordList {
public:
    TWordList() = default;
    TWordList(const TWordList&) = delete;
    TWordList& operator=(const TWordList&) = delete;

    // Takes the whole list and builds its letter index and its line table.
    void Assign(std::string text);
    const std::string& Text() const { return FText; }
    bool Empty() const { return FText.empty(); }

    // A word (lowered here) is known when a whole line equals it and that line stands at or after
    // the index entry of the word's first letter.
    bool Knows(std::string_view word) const;

    // Where the search for words of the letter starts ('a'..'z'): 0 for a; for a later letter the
    // offset of the CR before the first line that starts with it, searched from the previous
    // letter's entry, or the previous letter's entry when no line starts with it.
    std::size_t IndexEntry(char letter) const { return FIndex[std::size_t(letter - 'a')]; }

private:
    void BuildIndex();

    std::string FText;
    std::array<std::size_t, 26> FIndex{};
    // Every line ended by CR LF with the offset of its last occurrence.
    std::unordered_map<std::string_view, std::size_t> FLastLine;
};

} // namespace kolm::dictionary
