// The print engine's line list from the editor: one entry per paragraph, folded rows joined again,
// tabs expanded to blanks at the editor's tab size, the paragraph end dropped and one blank added.
#pragma once

#include <editor/core/REDaruCore.h>

#include <string>
#include <vector>

namespace kolm::print {

std::vector<std::string> BuildLineList(const TREDaruCore& editor);

// Nothing to print: the document holds only blanks and control bytes.
bool NothingToPrint(const TREDaruCore& editor);

} // namespace kolm::print
