// How the layout measures text: one advance per character, in printer pixels. The Qt side measures
// with the font that draws; tests use a fixed pitch.
#pragma once

#include <cp932/ByteClass.h>

#include <string_view>

namespace kolm::print {

class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    // code: a single byte (0..0xFF), or lead << 8 | trail for a double-byte character.
    virtual double Advance(unsigned code) = 0;
};

// The code of the character at i and its length (cp932::CharLenAt).
inline unsigned CharCodeAt(std::string_view s, std::size_t i, std::size_t& len) {
    len = cp932::CharLenAt(s, i);
    const unsigned b = static_cast<unsigned char>(s[i]);
    return len == 2 ? b << 8 | static_cast<unsigned char>(s[i + 1]) : b;
}

inline double TextWidth(ITextMeasure& m, std::string_view s) {
    double w = 0;
    for (std::size_t i = 0, len = 0; i < s.size(); i += len)
        w += m.Advance(CharCodeAt(s, i, len));
    return w;
}

} // namespace kolm::print
