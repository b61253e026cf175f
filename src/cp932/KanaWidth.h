// Width and kana mappings of code page 932 text: half-width katakana to full-width by the
// program's own table, and the four locale mappings (half-width, full-width, katakana, hiragana).
// Every mapping works on the bytes character by character: a character it does not map, a lone
// lead byte and an unassigned pair are copied unchanged, so no other byte of the text moves.
#pragma once

#include <string>
#include <string_view>

namespace cp932 {

// Half-width katakana and kana punctuation ($A1..$DF) to full-width, a voiced or semi-voiced mark
// merged into the kana before it where a full-width character holds both (ｶﾞ → ガ, ｳﾞ → ヴ);
// a mark that does not merge becomes ゛ or ゜ on its own.
std::string HanKanaToZen(std::string_view s);

enum class TKanaWidthMap { HalfWidth, FullWidth, Katakana, Hiragana };

// One locale mapping of the whole text. Only images that code page 932 holds are written; any
// other character stays as it is. Throws std::runtime_error when ICU has no transliterator data.
std::string MapKanaWidth(std::string_view s, TKanaWidthMap map);

} // namespace cp932
