// The width and kana mappings. The locale mappings are tables of every character of the code page,
// built once from ICU's transliterators with the rules of the locale service they stand for.
#include "KanaWidth.h"

#include "ByteClass.h"
#include "Convert.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cp932 {

namespace {

// $A1..$DF in order, as two-byte codes.
constexpr std::array<unsigned short, 63> kHanKana = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385,
    0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, 0x8350, 0x8352,
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384,
    0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

bool IsHanKana(unsigned char b) {
    return b >= 0xA1 && b <= 0xDF;
}

// Appends the full-width form of the half-width kana s[i] and returns the bytes it took: 2 when
// the mark after it merged.
size_t AppendHanKana(std::string_view s, size_t i, std::string& out) {
    const unsigned char a = static_cast<unsigned char>(s[i]);
    const unsigned char b = static_cast<unsigned char>(kHanKana[a - 0xA1] >> 8);
    unsigned char c = static_cast<unsigned char>(kHanKana[a - 0xA1] & 0xFF);
    size_t used = 1;
    const unsigned char next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    const bool halfRow = a >= 0xCA && a <= 0xCE; // ﾊ to ﾎ
    if (next == 0xDE && ((a >= 0xB6 && a <= 0xC4) || halfRow || a == 0xB3)) {
        if ((c >= 0x4A && c <= 0x67) || (c >= 0x6E && c <= 0x7A)) {
            c = static_cast<unsigned char>(c + 1);
            used = 2;
        } else if (b == 0x83 && c == 0x45) {
            c = 0x94;
            used = 2;
        }
    } else if (next == 0xDF && halfRow && c >= 0x6E && c <= 0x7A) {
        c = static_cast<unsigned char>(c + 2);
        used = 2;
    }
    out.push_back(static_cast<char>(b));
    out.push_back(static_cast<char>(c));
    return used;
}

// A character's code: the byte itself, or lead << 8 | trail.
unsigned Code(std::string_view s, size_t i, size_t len) {
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    return len == 1 ? b0 : (unsigned(b0) << 8 | static_cast<unsigned char>(s[i + 1]));
}

// The image of each code: 0 for none, below 0x100 one byte, else two.
using TTable = std::vector<unsigned short>;

const char* TransliteratorId(TKanaWidthMap map) {
    switch (map) {
    case TKanaWidthMap::HalfWidth:
        return "Fullwidth-Halfwidth";
    case TKanaWidthMap::FullWidth:
        return "Halfwidth-Fullwidth";
    case TKanaWidthMap::Katakana:
        return "Hiragana-Katakana";
    case TKanaWidthMap::Hiragana:
        return "Katakana-Hiragana";
    }
    return "";
}

TTable BuildTable(TKanaWidthMap map) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> tr(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8(TransliteratorId(map)), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !tr)
        throw std::runtime_error(std::string("ICU transliterator ") + TransliteratorId(map) +
                                 " is unavailable: " + u_errorName(status));
    TTable table(0x10000, 0);
    auto add = [&](unsigned code) {
        std::string bytes;
        if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
        const std::u16string text = ToUtf16(bytes);
        if (text.size() != 1 || text[0] == u'\uFFFD') return;
        std::u16string image;
        if (map == TKanaWidthMap::HalfWidth && (text[0] == u'\u309B' || text[0] == u'\u309C')) {
            image = text[0] == u'\u309B' ? u"\uFF9E" : u"\uFF9F"; // the transliterator keeps these
        } else {
            icu::UnicodeString u(text.data(), int32_t(text.size()));
            tr->transliterate(u);
            image.assign(reinterpret_cast<const char16_t*>(u.getBuffer()), size_t(u.length()));
        }
        // Marks the code page cannot hold combined.
        for (char16_t& ch : image) {
            if (ch == u'\u3099') ch = u'\u309B';
            if (ch == u'\u309A') ch = u'\u309C';
        }
        // ICU makes ヴ ヵ ヶ into hiragana the code page lacks, or into plain か and け.
        if (map == TKanaWidthMap::Hiragana &&
            (text[0] == u'\u30F4' || text[0] == u'\u30F5' || text[0] == u'\u30F6'))
            return;
        // The kana mappings change one kana into another; ICU also spells out squared words (㍉).
        const bool kana = map == TKanaWidthMap::Katakana || map == TKanaWidthMap::Hiragana;
        if (kana && image.size() != 1) return;
        if (image == text) return; // a duplicate code would come back as its preferred twin
        const FromUtf16Result r = FromUtf16(image);
        if (r.unmappable != 0 || r.bytes.empty() || r.bytes.size() > 2 || r.bytes == bytes) return;
        table[code] = static_cast<unsigned short>(Code(r.bytes, 0, r.bytes.size()));
    };
    if (map == TKanaWidthMap::FullWidth) {
        // ASCII and the space; half-width kana go by the kana table with their marks merged.
        for (unsigned b = 0x20; b <= 0x7E; ++b)
            add(b);
    } else {
        // Full-width characters only: half-width kana stay under the kana mappings.
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
                if (IsTrailRange(static_cast<unsigned char>(trail))) add(lead << 8 | trail);
        }
    }
    return table;
}

const TTable& TableOf(TKanaWidthMap map) {
    // Each built on first use; a failed build throws and is tried again on the next call.
    switch (map) {
    case TKanaWidthMap::HalfWidth: {
        static const TTable t = BuildTable(map);
        return t;
    }
    case TKanaWidthMap::FullWidth: {
        static const TTable t = BuildTable(map);
        return t;
    }
    case TKanaWidthMap::Katakana: {
        static const TTable t = BuildTable(map);
        return t;
    }
    case TKanaWidthMap::Hiragana:
        break;
    }
    static const TTable t = BuildTable(TKanaWidthMap::Hiragana);
    return t;
}

} // namespace

std::string HanKanaToZen(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size();) {
        const size_t len = CharLenAt(s, i);
        if (len == 1 && IsHanKana(static_cast<unsigned char>(s[i]))) {
            i += AppendHanKana(s, i, out);
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::string MapKanaWidth(std::string_view s, TKanaWidthMap map) {
    const TTable& table = TableOf(map);
    std::string out;
    out.reserve(map == TKanaWidthMap::FullWidth ? s.size() * 2 : s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t len = CharLenAt(s, i);
        if (map == TKanaWidthMap::FullWidth && len == 1 && IsHanKana(static_cast<unsigned char>(s[i]))) {
            i += AppendHanKana(s, i, out);
            continue;
        }
        const unsigned image = table[Code(s, i, len)];
        if (image == 0) {
            out.append(s.substr(i, len));
        } else {
            if (image > 0xFF) out.push_back(static_cast<char>(image >> 8));
            out.push_back(static_cast<char>(image & 0xFF));
        }
        i += len;
    }
    return out;
}

} // namespace cp932
