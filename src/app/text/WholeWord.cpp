// Whole-word test. Byte classes are positional (the code page's scan from the start of the text),
// so a trail byte that happens to look like a delimiter, a letter or a kana never counts as one.
#include "app/text/WholeWord.h"

#include <cp932/ByteClass.h>

#include <cstddef>

namespace kolm::app {

namespace {

// Decides whether a match stands as a word of its own by comparing the scripts at its edges.
// IsWholeWord gives the match one kind from its first and last characters, then tests the
// character on each side against that kind, using the code ranges and delimiter sets here. Both
// sides must be boundaries, and an end of the text is one.
bool IsHalfKana(unsigned char b) {
    return b >= 0xA1 && b <= 0xDF;
}
bool IsHiragana(unsigned c) {
    return c >= 0x829F && c <= 0x82F1;
}
bool IsKatakana(unsigned c) {
    return c >= 0x8340 && c <= 0x8396;
}
bool IsWideAlnum(unsigned c) {
    return c >= 0x824F && c <= 0x829A;
}
// There is no upper bound, so every double-byte code from 0x889F up counts as kanji.
bool IsKanji(unsigned c) {
    return c > 0x889E;
}

enum class TKind { Ascii, HalfKana, Katakana, Hiragana, WideAlnum, Kanji, Symbol, Unclassified };

// Whether the neighbouring double-byte character c lets a double-byte match of this kind end there.
bool DoubleBoundary(TKind kind, unsigned c) {
    // A kanji match followed by 0x82CC, a hiragana, ends there; followed by 0x88EA, another kanji,
    // it does not.
    switch (kind) {
    case TKind::Kanji:
        return !IsKanji(c);
    case TKind::Katakana:
        return !IsKatakana(c);
    case TKind::Hiragana:
        return !IsHiragana(c);
    case TKind::WideAlnum:
        return !IsWideAlnum(c);
    default:
        // Symbol also covers matches whose two ends differ in script, so there is no single script
        // to compare and the neighbour must be a delimiter.
        return IsFullWidthDelimiter(c);
    }
}

} // namespace

bool IsAsciiDelimiter(unsigned char b) {
    static constexpr std::string_view delimiters = "\t\n\r \"`@!#$%&'()=~^\\|{}[];+:*,<.>/?";
    return b != 0 && delimiters.find(char(b)) != std::string_view::npos;
}

bool IsFullWidthDelimiter(unsigned code) {
    return (code >= 0x8140 && code <= 0x8151) || (code >= 0x815A && code <= 0x817E) ||
           (code >= 0x8180 && code <= 0x81A4);
}

bool IsWholeWord(std::string_view s, int p, int l) {
    const std::ptrdiff_t len = std::ptrdiff_t(s.size());
    if (len == 0 || p < 1 || p > len || l < 0) return false;
    const std::ptrdiff_t first = p - 1;        // 0-based F
    const std::ptrdiff_t last = first + l - 1; // 0-based Z
    if (last >= len) return false;
    auto at = [&](std::ptrdiff_t i) -> unsigned char {
        return i >= 0 && i < len ? static_cast<unsigned char>(s[std::size_t(i)]) : 0;
    };
    auto trail = [&](std::ptrdiff_t i) { return i > 0 && i < len && cp932::IsTrailByte(s, std::size_t(i)); };
    auto code = [&](std::ptrdiff_t lead) { return unsigned(at(lead)) << 8 | at(lead + 1); };

    if (first == 0 && last == len - 1) return true;
    // An end of s settles its side here, so the 0 that at() gives outside s never decides a side
    // below.
    bool left = first == 0;
    bool right = last == len - 1;

    const unsigned char f = at(first);
    const unsigned char z = at(last);
    const unsigned char b1 = at(first - 1);
    const unsigned char n1 = at(last + 1);
    const std::ptrdiff_t after = len - 1 - last;
    // A double-byte character stands just before / just after the match.
    const bool prevDouble = first >= 2 && trail(first - 1);
    // The next character takes last + 1 and last + 2: with 6 bytes and last at 3, byte 5 must be a
    // trail byte.
    const bool nextDouble = after >= 2 && trail(last + 2);

    TKind kind;
    if (l < 2) {
        kind = IsHalfKana(f) ? TKind::HalfKana : f < 0x80 ? TKind::Ascii : TKind::Unclassified;
    } else if (trail(first + 1) && trail(last)) {
        const unsigned head = code(first);
        const unsigned tail = code(last - 1);
        if (IsKatakana(head) && IsKatakana(tail))
            kind = TKind::Katakana;
        else if (IsHiragana(head) && IsHiragana(tail))
            kind = TKind::Hiragana;
        else if (IsWideAlnum(head) && IsWideAlnum(tail))
            kind = TKind::WideAlnum;
        else if (IsKanji(head) && IsKanji(tail))
            kind = TKind::Kanji;
        else
            kind = TKind::Symbol;
    } else if (!trail(last) && IsHalfKana(f) && IsHalfKana(z)) {
        kind = TKind::HalfKana;
    } else if (!trail(last) && f < 0x80 && z < 0x80) {
        // The characters between the ends are not looked at, so kanji inside the match do not
        // change this kind.
        kind = TKind::Ascii;
    } else {
        kind = TKind::Unclassified;
    }

    switch (kind) {
    case TKind::Ascii:
        // Letters, digits, the hyphen and the underscore are no boundary: cat passes in (cat) but
        // not in cat_1.
        if (!left) left = (IsHalfKana(b1) && !trail(first - 1)) || prevDouble || IsAsciiDelimiter(b1);
        if (!right) right = IsHalfKana(n1) || nextDouble || IsAsciiDelimiter(n1);
        break;
    case TKind::HalfKana:
        // Any ASCII neighbour ends a kana word, delimiter or not; another half-width kana
        // continues it.
        if (!left) left = b1 < 0x80 || prevDouble;
        if (!right) right = n1 < 0x80 || nextDouble;
        break;
    case TKind::Unclassified:
        // A double-byte neighbour is judged by its full code, because its trail byte alone can
        // equal an ASCII delimiter: 0x835C ends in 0x5C, the backslash.
        if (!left) left = prevDouble ? IsFullWidthDelimiter(code(first - 2)) : IsAsciiDelimiter(b1);
        if (!right) right = nextDouble ? IsFullWidthDelimiter(code(last + 1)) : IsAsciiDelimiter(n1);
        break;
    default: // double-byte kinds: a single-byte neighbour is always another script
        if (!left) left = !prevDouble || DoubleBoundary(kind, code(first - 2));
        if (!right) right = !nextDouble || DoubleBoundary(kind, code(last + 1));
        break;
    }
    return left && right;
}

} // namespace kolm::app
