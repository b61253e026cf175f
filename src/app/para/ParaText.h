// Text rules of the paragraph commands on one row: space trimming, the whole-number syntax of the
// running number, and reading and writing the numbers that the number sort orders.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolm::para {

// Removes leading half-width spaces and full-width spaces (0x81 0x40); tabs stay.
std::string TrimLeadingSpaces(std::string_view s);
// Removes trailing half-width and full-width spaces before a final CR, which stays.
std::string TrimTrailingSpaces(std::string_view s);
// TrimTrailingSpaces(s) == "\r" without building the string.
bool IsBlankParagraph(std::string_view s);

// A whole number in the 32-bit integer syntax: leading spaces, an optional sign, decimal digits,
// nothing after them, within the range of a 32-bit integer.
std::optional<long long> ParseInt32(std::string_view s);

// A decimal number: optional leading and trailing spaces, sign, digits with an optional "." and an
// optional exponent with E or e. The decimal point is always "." whatever the process locale.
// A value too large for the extended-precision type is no number; one too small reads as 0.
std::optional<long double> ParseNumber(std::string_view s);

// The shortest general decimal text of v with up to 15 significant digits: fixed notation for
// 1E-5 <= |v| < 1E15, else d.dddE[-]x ("1.5", "7", "1000", "1E20", "2.5E-7"); "INF" and "-INF" for
// the infinities.
std::string FormatGeneral(long double v);

// Code page 932 bytes of a line that the user typed: characters the code page cannot hold and
// control bytes other than TAB are left out. leftOut counts the characters the code page refused.
std::string TypedTextToDocument(std::string_view utf8, std::size_t& leftOut);

} // namespace kolm::para
