// The settings the options dialog edits, filled by the window from its state and the settings file
// and applied by it on OK. The fields carry the names of the window's settings struct, so the list
// below copies them both ways (KOLM_OPTION_FIELDS(X) calls X(type, name) for each).
#pragma once

#include <editor/core/Types.h>

#include <string>

// Strings: code page 932 bytes for BanHead, BanEnd, QuoteStr, Header and Footer (document text);
// UTF-8 for the font names and the folder.
// clang-format off
#define KOLM_OPTION_FIELDS(X)                                                                          \
    /* Basic */                                                                                        \
    X(bool, RemLastWin) X(int, FoldLine) X(int, WrapPos) X(bool, IME) X(bool, FreeCaret)             \
    X(bool, WordWrap) X(bool, JpnBanBreak) X(std::string, BanHead) X(std::string, BanEnd)            \
    /* Display */                                                                                      \
    X(bool, Cr) X(bool, AnsiSpace) X(bool, WrapLine) X(bool, RowNum) X(bool, ColIndicate)            \
    X(std::string, QuoteStr) X(bool, DspQuote) X(bool, DspTag) X(int, HistoryNum)                    \
    X(bool, AutoIndent) X(bool, AutoJpnIndent) X(int, CharPich) X(int, RowPich) X(int, TabSize)      \
    X(bool, SoftTab) X(bool, Tab)                                                                      \
    /* Link */                                                                                         \
    X(bool, DspURL) X(bool, OpenURL) X(bool, SendMail)                                                 \
    /* Clipboard */                                                                                    \
    X(bool, ClipHisOn) X(int, ClipHisNum) X(bool, ClipMove) X(bool, HisToClip)                       \
    /* Colours */                                                                                      \
    X(TColor, FontColor) X(TColor, Color) X(TColor, ColURL) X(TColor, ColMail) X(TColor, ColQuote)   \
    X(TColor, ColCr) X(TColor, ColSelText) X(TColor, ColSelBrush) X(TColor, ColRowNo)                \
    X(TColor, ColLeftMgn)                                                                              \
    /* Fonts */                                                                                        \
    X(std::string, DisplayName) X(int, DisplaySize) X(std::string, PrintName) X(int, PrintSize)      \
    /* Folder */                                                                                       \
    X(bool, LastFolderRem) X(std::string, DefaultFolder)                                               \
    /* Print */                                                                                        \
    X(int, TopMargin) X(int, BottomMargin) X(int, LeftMargin) X(int, RightMargin) X(int, LineMargin) \
    X(bool, LineNumber) X(std::string, Header) X(int, HeaderAlign) X(std::string, Footer)            \
    X(int, FooterAlign)
// clang-format on

namespace kolm::options {

struct TOptionValues {
#define KOLM_OPTION_MEMBER(type, name) type name{};
    KOLM_OPTION_FIELDS(KOLM_OPTION_MEMBER)
#undef KOLM_OPTION_MEMBER
    bool operator==(const TOptionValues&) const = default;
};

} // namespace kolm::options
