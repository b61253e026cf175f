// Folding one printed line into rows no wider than the column: Japanese text breaks between any
// two characters, English text at the last blank, and a row never splits a double-byte character.
#pragma once

#include "TextMeasure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolm::print {

// One class digit per byte: '4' and '5' for the lead and trail of a double-byte character, '2' for
// a byte of 32 or below (space, tab, control), '1' for every other byte.
std::string ClassifyBytes(std::string_view s);

struct TRowSpan {
    std::uint32_t Offset;
    std::uint32_t Length;
};

// Replaces rows by the rows of line at width d. Every row holds at least one whole character; a
// row is wider than d only when it is one character. An empty line is one empty row.
void FoldLine(std::string_view line, ITextMeasure& measure, double d, std::vector<TRowSpan>& rows);

} // namespace kolm::print
