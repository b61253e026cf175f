// The platform's paper numbers (1 to 68) with their names and portrait sizes in whole millimetres.
#pragma once

#include <utility>

namespace kolm::print {

struct TPaperEntry {
    const char* Name;
    int Width;  // mm
    int Height; // mm
};

constexpr int PaperCount = 68;

// The entry of paper number 1..PaperCount, or nullptr.
const TPaperEntry* PaperEntry(int number);

// (width, height) in millimetres, portrait; (0, 0) for a number outside the table.
std::pair<int, int> PaperSize(int number);

} // namespace kolm::print
