// The counting commands of the Tools menu without a window: the character count, the English word
// count and the occurrence count, with their message texts (UTF-8).
#pragma once

#include <editor/core/REDaruCore.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kolm::app {

// The decimal text of n with a comma before every group of three digits from the right.
std::string FormatThousands(std::int64_t n);

// Calls `piece` with the bytes a count reads, in order: the character or row selection's own bytes
// when there is one, else the whole text, in paragraph form (CR LF at each paragraph end, folds
// joined). Trailing blanks of the selection count; no copy of the text is made.
void ForEachCountedPiece(const TREDaruCore& ed, const std::function<void(std::string_view)>& piece);

struct TCharCount {
    std::int64_t HalfWidth = 0;  // single-byte characters but CR, LF and TAB
    std::int64_t FullWidth = 0;  // double-byte characters
    std::int64_t Total = 0;      // characters but CR, LF and TAB
    std::int64_t Equivalent = 0; // bytes but CR, LF and TAB
};

// Counts characters over pieces of one text: a double-byte character split between two pieces
// counts once.
class TCharCounter {
public:
    void Add(std::string_view piece);
    TCharCount Result() const;

private:
    std::int64_t FBytes = 0;
    std::int64_t FChars = 0;
    std::int64_t FControls = 0; // CR, LF and TAB
    bool FAfterLead = false;    // the last byte was a lead byte that started a character
};

// Counts English words over pieces of one text: CR and TAB read as spaces, runs of spaces as one,
// the blanks (bytes up to the space) at both ends of the text left out; the words are the spaces
// between plus one, so blank text has one word.
class TWordCounter {
public:
    void Add(std::string_view piece);
    std::int64_t Result() const { return FSpaces + 1; }

private:
    std::int64_t FSpaces = 0;  // runs of spaces with text before and after them
    std::int64_t FPending = 0; // runs after the last byte above the space
    bool FSeenText = false;
    bool FInSpaces = false;
};

TCharCount CountChars(const TREDaruCore& ed);
std::int64_t CountWords(const TREDaruCore& ed);

std::string CharCountText(const TCharCount& c);
std::string WordCountText(std::int64_t words);
extern const char* const CharCountCaption;
extern const char* const WordCountCaption;

// Counts the occurrences of `pattern` (code page 932) in the selection, else in the whole document,
// from the start of that range: each one found is selected, and the next search starts at its end,
// so occurrences never overlap, and one that runs over a fold counts. An empty pattern counts 0.
std::int64_t CountOccurrences(TREDaruCore& ed, std::string_view pattern, bool ignoreCase);

// The result text; `target` is the text the user typed (UTF-8).
std::string OccurrenceCountText(std::string_view target, std::int64_t count);
extern const char* const OccurrenceCountCaption;

} // namespace kolm::app
