// Puts the spell checker's corrections into the document: each corrected word alone is replaced,
// through the selection, so undo, the caret and the modified state follow as for any edit.
#pragma once

#include "dictionary/core/Speller.h"

#include <editor/core/REDaruCore.h>

#include <string>
#include <vector>

namespace kolm::dictionary {

// The text the check runs on: the selection (character or rows) in paragraph form, else the whole
// text; and where that text starts in the document.
struct TCheckRange {
    std::string Text;
    TPoint From; // text position
};
TCheckRange CheckRangeOf(const TREDaruCore& ed);

// Replaces the corrected words, the last first, in one undo group. `from` is where the checked
// text starts. No correction leaves the document, the caret and undo as they are.
void ApplyCorrections(TREDaruCore& ed, TPoint from, const std::vector<TCorrection>& corrections);

} // namespace kolm::dictionary
