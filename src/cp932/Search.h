// Character-aware substring search in code page 932 text, plus ASCII-only case mapping.
// A match must cover whole characters: "\x5c" is never found inside 表 (0x95 0x5C).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp932 {

inline constexpr size_t npos = std::string_view::npos;

// Position of the first match at or after `from`, or npos. A match starts at a character start and
// does not end inside a character. An empty needle matches at the first boundary at or after `from`.
// The first candidate costs a scan back over the lead-range run before it; a find-next loop over
// text that may be one endless run should hand in a hay that starts at a known boundary.
size_t Find(std::string_view hay, std::string_view needle, size_t from = 0);

bool Contains(std::string_view hay, std::string_view needle);

// As Find, but an ASCII letter in the needle also matches the other case when it is a single-byte
// character there (the hay byte then is one too). Trail bytes always compare exactly.
size_t FindIgnoreCase(std::string_view hay, std::string_view needle, size_t from = 0);

// Change ASCII letters that are characters of their own; trail bytes such as the 0x6A of ニ stay.
std::string ToUpperAnsi(std::string s);
std::string ToLowerAnsi(std::string s);

} // namespace cp932
