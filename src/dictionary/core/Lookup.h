// The two dictionary lookups on the bytes of a dictionary file: English to Japanese (pairs of lines,
// headword and translation) and Japanese to English (one entry a line, headword and reading).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kolm::dictionary {

// The lines of a file: CR LF, a lone CR or a lone LF ends a line; a final line end adds no line.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// The result text for a selected key (the selection as it stands: it is lowered here, not trimmed).
// Exact matches come first, then word or reading matches; NoMatchText (in code page 932) when
// nothing matched. The result is code page 932, entries ended by CR LF.
std::string LookUpEngToJap(std::string_view dic, std::string_view selected);
std::string LookUpJapToEng(std::string_view dic, std::string_view selected);

// Texts of the lookup, UTF-8.
inline constexpr const char* NoMatchText = "-- 辞書に登録されていません --";
inline constexpr const char* DicNotFoundText = "辞書ファイルが見つかりません。";
inline constexpr const char* SelectWordText = "単語を選択してください。";
// The abbreviation table of the Japanese-English window's help item, rows separated by CR LF.
const std::string& AbbreviationText();

} // namespace kolm::dictionary
