// Tab expansion: how a row's tabs turn into columns, for the display form, its width and the
// conversion of tabs to spaces. Every user of tab stops goes through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolm {

// Columns from column col to the next tab stop (1 to tabSize).
inline int TabSpan(int col, int tabSize) {
    return tabSize - col % tabSize;
}

enum class TTabForm {
    Spaces,  // a tab becomes spaces; every other byte stays as it is
    Display, // a tab becomes fillers ending in the tab byte; filler and mark bytes of the text become
             // stand-ins, so that they never read as marks
};

// Appends s with its tabs expanded, s standing at column col of its row's text. Tab stops count
// from the start of that text: neither an indent nor other text already in out moves them. Stops once out holds at least maxLen bytes (the rest of a
// tab's span included) and returns true when all of s went in. hasTabs is set when a tab was expanded.
bool AppendExpanded(std::string& out, std::string_view s, int tabSize, TTabForm form, std::size_t maxLen,
                    bool& hasTabs, int col = 0);
// The expanded form of s whole.
std::string Expanded(std::string_view s, int tabSize, TTabForm form);
// Columns s takes once expanded (the same in both forms).
std::size_t ExpandedWidth(std::string_view s, int tabSize);
// Whether the first n bytes at p hold a tab or a byte the display form replaces.
bool NeedsExpansion(const char* p, std::size_t n);

} // namespace kolm
