// The width and kana mappings: every character of the code page against ICU's transliterators
// with the locale service's rules, and the cases that show those rules.
#include <cp932/ByteClass.h>
#include <cp932/Convert.h>
#include <cp932/KanaWidth.h>
#include <cp932/Search.h>

#include <unicode/translit.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace cp932 {
namespace {

// Encodes a test literal. FromUtf16 leaves out what the code page can't hold, so the check makes a
// bad literal fail here instead of quietly shortening the input.
std::string Sj(std::u16string_view text) {
    const FromUtf16Result r = FromUtf16(text);
    EXPECT_EQ(r.unmappable, 0u);
    return r.bytes;
}

// Pairs one library mapping with the ICU transliterator that serves as its reference. Id has to be
// a name ICU knows, or createInstance fails and ends the sweep.
struct TMapCase {
    const char* Name;
    TKanaWidthMap Map;
    const char* Id;
};

const TMapCase kMaps[] = {
    {"HalfWidth", TKanaWidthMap::HalfWidth, "Fullwidth-Halfwidth"},
    {"FullWidth", TKanaWidthMap::FullWidth, "Halfwidth-Fullwidth"},
    {"Katakana", TKanaWidthMap::Katakana, "Hiragana-Katakana"},
    {"Hiragana", TKanaWidthMap::Hiragana, "Katakana-Hiragana"},
};

// What the mapping of one character must be: ICU's image, kept only when the code page holds it.
std::string Expected(const TMapCase& m, icu::Transliterator& tr, const std::string& ch) {
    // Bytes that are no character must map to themselves. A lone bad byte decodes to one U+FFFD
    // and an unassigned pair such as 85 40 to two, so both the length and the value are tested.
    const std::u16string text = ToUtf16(ch);
    if (text.size() != 1 || text[0] == u'\uFFFD') return ch;
    const bool single = ch.size() == 1;
    // Width mapping to full width takes ASCII and half-width kana; the others full-width characters.
    if (m.Map == TKanaWidthMap::FullWidth ? !single : single) return ch;
    // Control bytes stay as they are, so a tab or CR never gets a full-width form.
    if (m.Map == TKanaWidthMap::FullWidth && static_cast<unsigned char>(ch[0]) < 0x20) return ch;
    // The spacing sound marks are answered here without asking ICU: their half-width forms are the
    // single bytes DE and DF.
    if (m.Map == TKanaWidthMap::HalfWidth && text == u"\u309B") return "\xDE";
    if (m.Map == TKanaWidthMap::HalfWidth && text == u"\u309C") return "\xDF";
    // These three stay katakana when mapping to hiragana, whatever ICU would give.
    if (m.Map == TKanaWidthMap::Hiragana && (text == u"ヴ" || text == u"ヵ" || text == u"ヶ")) return ch;
    icu::UnicodeString u(text.data(), int32_t(text.size()));
    tr.transliterate(u);
    std::u16string image(reinterpret_cast<const char16_t*>(u.getBuffer()), size_t(u.length()));
    // Combining marks in ICU's image become the spacing marks, which the code page holds as 81 4A
    // and 81 4B. Without this the image would count as unmappable and the character would wrongly
    // be expected to stay.
    for (char16_t& c : image) {
        if (c == u'\u3099') c = u'\u309B';
        if (c == u'\u309A') c = u'\u309C';
    }
    // A kana mapping must give one unit for one. Width mappings may grow: ガ becomes ｶﾞ, bytes B6
    // DE.
    const bool kana = m.Map == TKanaWidthMap::Katakana || m.Map == TKanaWidthMap::Hiragana;
    if (image == text || (kana && image.size() != 1)) return ch;
    // An image the code page lacks is dropped whole in favour of the original. ICU takes ￥ to ¥,
    // which FromUtf16 counts as unmappable, so ￥ keeps its code.
    const FromUtf16Result r = FromUtf16(image);
    return r.unmappable == 0 && !r.bytes.empty() ? r.bytes : ch;
}

TEST(KanaWidth, EveryCharacterOfTheCodePageMapsAsIcuWithTheServiceRules) {
    for (const TMapCase& m : kMaps) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> tr(
            icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(m.Id), UTRANS_FORWARD, status));
        ASSERT_TRUE(U_SUCCESS(status)) << m.Id;
        int mapped = 0;
        // ASSERT_EQ returns only from this lambda, so the loops go on to the next character after
        // a failure. A single byte shows up doubled in the message, B1 as b1b1.
        auto check = [&](const std::string& ch) {
            const std::string want = Expected(m, *tr, ch);
            ASSERT_EQ(MapKanaWidth(ch, m.Map), want)
                << m.Name << " of code " << std::hex
                << (static_cast<unsigned char>(ch[0]) << 8 | static_cast<unsigned char>(ch.back()));
            if (want != ch) ++mapped;
        };
        // Lead bytes are included here: alone they are no character and must come back unchanged.
        for (int b = 0; b < 0x100; ++b)
            check(std::string(1, char(b)));
        for (int lead = 0x81; lead <= 0xFC; ++lead)
            if (IsLeadByte(static_cast<unsigned char>(lead)))
                for (int trail = 0x40; trail <= 0xFC; ++trail)
                    if (IsTrailRange(static_cast<unsigned char>(trail))) check({char(lead), char(trail)});
        // Guards against a sweep that passes only because nearly every character is expected to
        // stay.
        EXPECT_GT(mapped, 60) << m.Name;
    }
}

struct TNamedCase {
    const char* Name;
    TKanaWidthMap Map;
    std::u16string From;
    std::u16string To;
};

TEST(KanaWidth, NamedCases) {
    const TNamedCase cases[] = {
        {"AsciiToHalf", TKanaWidthMap::HalfWidth, u"ＡＢＣ１２３！～＇＂＼　", u"ABC123!~'\"\\ "},
        {"KanaToHalf", TKanaWidthMap::HalfWidth, u"ガパヴア゛゛。「」、・ー゜", u"ｶﾞﾊﾟｳﾞｱﾞﾞ｡｢｣､･ｰﾟ"},
        {"NoHalfFormStays", TKanaWidthMap::HalfWidth, u"←↑→↓■○│￥￠￡￢￣￤ヵヶ漢",
         u"←↑→↓■○│￥￠￡￢￣￤ヵヶ漢"},
        {"QuotesAreNoWidthForms", TKanaWidthMap::HalfWidth, u"’”‘“", u"’”‘“"},
        {"AsciiToFull", TKanaWidthMap::FullWidth, u"ABC123 !~'\"\\", u"ＡＢＣ１２３　！～＇＂＼"},
        {"KanaToFull", TKanaWidthMap::FullWidth, u"ｶﾞﾊﾟｳﾞｱﾞﾞﾟ｡ｰ", u"ガパヴア゛゛゜。ー"},
        {"ToKatakana", TKanaWidthMap::Katakana, u"あがゝゞゐゑゎーｱ", u"アガヽヾヰヱヮーｱ"},
        {"ToHiragana", TKanaWidthMap::Hiragana, u"アガヽヾヰヱヮーヴヵヶｱ", u"あがゝゞゐゑゎーヴヵヶｱ"},
    };
    // Compared as decoded text, so a failure shows characters and not codes.
    for (const TNamedCase& c : cases)
        EXPECT_EQ(ToUtf16(MapKanaWidth(Sj(c.From), c.Map)), c.To) << c.Name;
}

TEST(KanaWidth, HanKanaToZenMergesMarksByItsTable) {
    // A mark merges only with a kana that has such a form: ﾎﾟ gives ポ, but ﾀﾟ gives タ゜. ASCII
    // stays narrow here, unlike under the FullWidth mapping.
    EXPECT_EQ(ToUtf16(HanKanaToZen(Sj(u"ｶﾞﾊﾟｳﾞｱﾞﾞﾟﾎﾟﾄﾞﾀﾟabc漢"))), u"ガパヴア゛゛゜ポドタ゜abc漢");
    // The table's own example codes.
    EXPECT_EQ(HanKanaToZen("\xB1\xDE\xDF"), "\x83\x41\x81\x4A\x81\x4B");
}

TEST(KanaWidth, BytesThatAreNoKanaStay) {
    // Double-byte characters whose trail byte lies in $A1..$DF, a lone lead at the end, an
    // unassigned pair, control bytes and an NEC code that encoding would rewrite.
    const std::string text = "\x88\xB1\x88\xDE\x93\xDF\x0C\x1B\x85\xA0\xED\x40\x81";
    // 88 B1 is one character. Reading its trail byte on its own would find ｱ and widen it, so the
    // walk has to go by character.
    EXPECT_EQ(HanKanaToZen(text), text);
    for (const TMapCase& m : kMaps)
        EXPECT_EQ(MapKanaWidth(text, m.Map), text) << m.Name;
}

TEST(KanaWidth, RandomBytesChangeOnlyMappedCharacters) {
    std::mt19937 rng(14);
    for (int round = 0; round < 200; ++round) {
        std::string s(64, '\0');
        for (char& ch : s)
            ch = char(rng());
        for (const TMapCase& m : kMaps) {
            // Mapping each character alone gives the same as mapping the text.
            std::string piecewise;
            // CharLenAt is at least 1 before the end, so the loop always advances.
            for (size_t i = 0; i < s.size(); i += CharLenAt(s, i))
                piecewise += MapKanaWidth(s.substr(i, CharLenAt(s, i)), m.Map);
            // FullWidth is left out because it joins neighbours: ｶﾞ as a whole gives ガ, but piece
            // by piece カ゛.
            if (m.Map != TKanaWidthMap::FullWidth) {
                EXPECT_EQ(MapKanaWidth(s, m.Map), piecewise) << m.Name;
            }
        }
        const std::string zen = HanKanaToZen(s);
        // Text never shrinks: a lone half-width kana grows from one byte to two, a merged kana and
        // mark stay at two, and the rest is copied.
        EXPECT_GE(zen.size(), s.size());
    }
}

TEST(AnsiCase, ChangesOnlyAsciiLettersOfTheirOwn) {
    EXPECT_EQ(ToUtf16(ToLowerAnsi(Sj(u"ABC１２３"))), u"abc１２３");
    // ニ is 83 6A, and 6A is also the letter j. Uppercasing byte by byte would make it 83 4A,
    // another character.
    EXPECT_EQ(ToUtf16(ToUpperAnsi(Sj(u"ニabc"))), u"ニABC");
    EXPECT_EQ(ToUtf16(ToLowerAnsi(Sj(u"ニABC"))), u"ニabc");
}

} // namespace
} // namespace cp932
