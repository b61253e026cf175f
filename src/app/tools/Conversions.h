// The character conversions of the Tools menu on the editor core: the seven selection conversions
// in one frame, and tabs to spaces row by row. They reach the window's boxes and hourglass through
// the port the paragraph commands use.
#pragma once

#include <app/para/ParaUi.h>
#include <editor/core/REDaruCore.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kolm::tools {

enum class TConversion { HanKanaToZen, ZenToHan, HanToZen, HiraToKata, KataToHira, Upper, Lower };

// The largest selection (in paragraph form, CR LF between paragraphs) the table and locale
// conversions take; the case conversions take any size.
constexpr std::size_t MaxConvertBytes = 65536;

// The message for a selection over MaxConvertBytes.
const std::string& TooLargeText();

// The conversion of one piece of text. Throws std::runtime_error when ICU's data is missing.
std::string ConvertText(TConversion conversion, std::string_view text);

// Converts the selection, or the whole document when nothing is selected, in one undo group. Only
// the characters the conversion maps change: the selection's own bytes are read and rewritten,
// control bytes and trailing blanks included. Afterwards nothing is selected and the caret stands
// after the converted text; a selection that is too large stays, with the message. A failure of
// the conversion leaves the document unchanged and passes on.
void RunConversion(TREDaruCore& ed, para::IParaUi& ui, TConversion conversion);

// Tabs to spaces in the rows of the selection (or every row), tab stops counted from the start of
// each display row; each changed row is its own undo step.
void TabToSpace(TREDaruCore& ed, para::IParaUi& ui);

} // namespace kolm::tools
