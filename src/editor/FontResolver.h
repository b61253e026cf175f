// Fonts of the cell grid: a requested family that is not installed (the Windows names of the
// settings, "ＭＳ ゴシック", "FixedSys") becomes an installed Japanese monospace font, and each
// code page 932 character is looked up once as a glyph of that font or of a fallback.
#pragma once

#include <editor/core/Types.h>

#include <QFont>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kolm {

// IPAGothic, then Noto Sans Mono CJK JP.
const QStringList& JapaneseMonospaceFamilies();

// The family itself when installed, else the first installed Japanese monospace family.
QString ResolveFontFamily(const QString& family);

// A copy of the font whose family is installed.
QFont ResolveFont(const QFont& requested);

// Glyphs for one font and style. Characters the main font lacks come from the Japanese fallbacks;
// bytes that are no character (and control bytes) are drawn as boxes, NUL as a crossed box, the
// marks of the display form (0x01, 0x09, 0x0B) and spaces as nothing.
class TCellFont {
public:
    enum class Kind : std::uint8_t { Glyph, Blank, Box, Nul };
    struct Entry {
        std::uint32_t glyph;
        std::uint8_t font;
        Kind kind;
    };

    void Build(const QFont& font, TFontStyles style);
    bool Valid() const { return !FRaw.empty(); }

    // code: a single byte (0..0xFF), or lead << 8 | trail for a double-byte character.
    Entry Lookup(unsigned code) {
        const std::uint32_t e = FTable[code & 0xFFFF];
        return e == kUnknown ? Resolve(code) : Unpack(e);
    }

    // A character by its Unicode value (input method text that the code page may not hold).
    Entry LookupUnicode(char32_t u) const;

    const QRawFont& Raw(int i) const { return FRaw[std::size_t(i)]; }
    int RawCount() const { return int(FRaw.size()); }
    bool FakeBold() const { return FFakeBold; }
    bool FakeItalic() const { return FFakeItalic; }
    // Pixel width of a character's glyph (for bold keywords that must stay on their cells).
    int AdvanceOf(unsigned code);

private:
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    static Entry Unpack(std::uint32_t e) {
        return {e & 0xFFFF, std::uint8_t((e >> 16) & 0xFF), Kind((e >> 24) & 0x3)};
    }
    Entry Resolve(unsigned code);

    std::vector<QRawFont> FRaw;
    std::vector<std::uint32_t> FTable;
    bool FFakeBold = false;
    bool FFakeItalic = false;
};

} // namespace kolm
