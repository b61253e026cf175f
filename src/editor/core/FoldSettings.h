// What a fold reads besides the rows: one value, handed to the fold whole, so that no fold of a
// document can run with settings of its own.
#pragma once

#include "Types.h"

#include <array>
#include <functional>
#include <string>

namespace kolm {

// Default row-start and row-end rules, as code page 932 bytes.
const std::string& DefaultBanHead();
const std::string& DefaultBanEnd();

struct TFoldSettings {
    // The control's options: folding reads aoAutoFormat, aoJpnBanBreak and aoWordWrap.
    TREDaruOptions Options = aoAutoFormat;
    int TabSize = 4;
    int DefWrapPos = 60;
    // Characters that may not start a row, and that may not end one.
    std::string BanHead = DefaultBanHead();
    std::string BanEnd = DefaultBanEnd();
    // How many bytes a row may hang past its width, and pull back before it.
    int WrapTrailBytes = 4;
    int WrapLeadBytes = 10;
    // The bytes of words that word wrap keeps together.
    std::array<bool, 256> WordChars{};
    // When assigned, it decides the break in place of the rules.
    std::function<void(const std::string& stLine, int& wrapPos)> OnWordBreak;

    bool Has(TREDaruOptions o) const { return (Options & o) != 0; }
    bool IsWordChar(unsigned char b) const { return WordChars[b]; }
};

} // namespace kolm
