// Basic value types of the editor core: points, colours, font styles and option sets.
#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kolm {

// Colour value as stored in row records and the settings file: 0x00BBGGRR for plain colours,
// negative values name system colours symbolically and are resolved when drawn.
using TColor = std::int32_t;

constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | unsigned(index)); }
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clMaroon = 0x000080;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clWhite = 0xFFFFFF;

// A text position (X = byte offset) or display position (X = column); Y is the row index.
// Ordered by row, then column.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    friend std::strong_ordering operator<=>(const TPoint& a, const TPoint& b) {
        if (auto c = a.Y <=> b.Y; c != 0)
            return c;
        return a.X <=> b.X;
    }
};

using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

using TREDaruOptions = std::uint32_t;
constexpr TREDaruOptions aoFreeCaret = 1;
constexpr TREDaruOptions aoAutoIndent = 2;
constexpr TREDaruOptions aoAutoJpnIndent = 4;
constexpr TREDaruOptions aoAutoFormat = 8;
constexpr TREDaruOptions aoWordWrap = 16;
constexpr TREDaruOptions aoJpnBanBreak = 32;
constexpr TREDaruOptions aoTabToSp = 64;

using TViewOptions = std::uint32_t;
constexpr TViewOptions voDependence = 1 << 0;
constexpr TViewOptions voHankana = 1 << 1;
constexpr TViewOptions voCr = 1 << 2;
constexpr TViewOptions voAnsiSpace = 1 << 3;
constexpr TViewOptions voTab = 1 << 4;
constexpr TViewOptions voIndent = 1 << 5;
constexpr TViewOptions voColIndicate = 1 << 6;
constexpr TViewOptions voKeyWord = 1 << 7;
constexpr TViewOptions voRowNum = 1 << 8;
constexpr TViewOptions voWrapLine = 1 << 9;
constexpr TViewOptions voFoldMark = 1 << 10;
constexpr TViewOptions voAll = (1 << 11) - 1;

// Raised when a row index outside the document reaches a row operation.
class ERowIndexError : public std::out_of_range {
public:
    explicit ERowIndexError(int index)
        : std::out_of_range("row index out of range: " + std::to_string(index)) {}
};

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char TAB = '\t';
constexpr char TabFill = '\x0B';
// Stands in the display text for a literal 0x0B or 0x01 byte of a row, so it never reads as a mark.
constexpr char DisplayStandIn = '\x7F';

// Whether a row's text ends its paragraph.
constexpr bool EndsWithCR(std::string_view row) {
    return !row.empty() && row.back() == CR;
}

// The line end a plain save writes after each paragraph. A load takes the kind that ended every
// line of the file; a file whose lines end differently, or not at all, gets CR LF.
enum class TLineEnd : std::uint8_t { CrLf, Lf, Cr };

// Widest fold width: rows are never folded wider than this, which also bounds a row's display text.
constexpr int MaxFoldWidth = 65535;

} // namespace kolm
