// The Japanese-aware whole-word test of find and replace: which scripts and delimiters may stand
// next to a match for it to count as a word of its own.
#pragma once

#include <string_view>

namespace kolm::app {

// The 34 single-byte delimiters: tab, LF, CR, space, " ` @ and ! # $ % & ' ( ) = ~ ^ \ | { } [ ] ; + : * , <
// . > / ? (neither the hyphen nor the underscore).
bool IsAsciiDelimiter(unsigned char b);

// The 92 full-width delimiters, by code (lead * 256 + trail): punctuation, brackets and symbols of
// row 1 of JIS X 0208, 0x8140 to 0x81A4 without the repeat marks 0x8152 to 0x8159 and 0x817F.
bool IsFullWidthDelimiter(unsigned code);

// Whether the L bytes at 1-based byte P of S form a whole word. S should reach at least two
// characters beyond each end of the match where the text goes on (the caller passes the row, or a
// window of the paragraph); a match at an end of S is bounded there.
bool IsWholeWord(std::string_view s, int p, int l);

} // namespace kolm::app
