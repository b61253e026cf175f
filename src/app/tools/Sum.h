// The sum of the numbers written one per display row (Tools menu), without a window.
#pragma once

#include <editor/core/REDaruCore.h>

#include <string>

namespace kolm::app {

enum class TSumStatus {
    Done,
    TooManyDecimals, // a row with 10 or more bytes after its first "."
    NotANumber,      // a row that is not empty and no number
};

struct TSumResult {
    TSumStatus Status = TSumStatus::Done;
    long double Sum = 0;
};

// Adds the rows of the character selection (without the row its end starts, when it ends at
// column 0), else of the row selection, else every row; a last row that is empty is left out
// (unless it is row 0). An empty row counts 0. Stops at the first row that is refused. Reads rows
// as they are displayed: a number folded over two rows reads as two numbers.
TSumResult SumRows(const TREDaruCore& ed);

// The sum as general decimal text ("INF" or "-INF" when it overflows).
std::string SumText(long double sum);

extern const char* const SumCaption;
extern const char* const TooManyDecimalsText;
extern const char* const NotANumberText;

} // namespace kolm::app
