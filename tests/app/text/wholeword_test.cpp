// The whole-word test: scripts, delimiters and positional byte classes.
#include <app/text/WholeWord.h>

#include <DocFixture.h>
#include <cp932/Convert.h>
#include <cp932/Search.h>

#include <gtest/gtest.h>

#include <set>

namespace kolm::app {
namespace {

using test::Sjis;

struct TWordCase {
    const char* name;
    const char* text;  // UTF-8
    const char* match; // UTF-8; its first occurrence (as whole characters) is tested
    bool whole;
};

class WholeWordCase : public ::testing::TestWithParam<TWordCase> {};

TEST_P(WholeWordCase, Judges) {
    const TWordCase& c = GetParam();
    const std::string s = Sjis(c.text);
    const std::string m = Sjis(c.match);
    const std::size_t p = cp932::Find(s, m);
    ASSERT_NE(p, cp932::npos);
    EXPECT_EQ(IsWholeWord(s, int(p) + 1, int(m.size())), c.whole);
}

const TWordCase kWordCases[] = {
    {"HyphenIsNoDelimiter", "cat-dog", "cat", false},
    {"UnderscoreIsNoDelimiter", "cat_dog", "cat", false},
    {"SpaceDelimits", "cat dog", "cat", true},
    {"Parentheses", "(cat)", "cat", true},
    {"PartOfLongerWord", "cats", "cat", false},
    {"WholeText", "cat", "cat", true},
    {"AtParagraphEnd", "the cat\r", "cat", true},
    {"KanjiFollowedByKanji", "日本語", "日本", false},
    {"KanjiFollowedByHiragana", "日本は", "日本", true},
    {"KanjiAfterHiragana", "この日本", "日本", true},
    {"KatakanaInHiragana", "はカタカナです", "カタカナ", true},
    {"KatakanaInsideKatakana", "カタカナ", "タカ", false},
    {"HiraganaInsideHiragana", "ですね", "です", false},
    {"WideAlnumInsideWideAlnum", "ＡＢＣＤ", "ＡＢＣ", false},
    {"WideAlnumBeforeHiragana", "ＡＢＣは", "ＡＢＣ", true},
    {"HalfKanaBeforeAscii", "ｶﾀabc", "ｶﾀ", true},
    {"HalfKanaInsideHalfKana", "ｶﾀﾅ", "ｶﾀ", false},
    {"AsciiAfterHalfKana", "ｶﾀabc", "abc", true},
    {"AsciiAfterHiragana", "のcat", "cat", true},
    {"AsciiBeforeKanji", "cat語", "cat", true},
    // Mixed matches are bounded by delimiters only; full-width ones count on either side.
    {"MixedInFullWidthBrackets", "「a日」", "a日", true},
    {"MixedInFullWidthPunctuation", "、a日。", "a日", true},
    {"MixedAfterLetter", "xa日。", "a日", false},
    {"MixedBeforeKanji", "、a日本", "a日", false},
    // A letter right after a double-byte character is a character of its own: the word is "ab".
    {"LetterAfterKanjiIsPartOfWord", "日ab", "b", false},
    {"LetterAfterHalfKanaIsPartOfWord", "ｱab", "b", false},
    // 表 ends in the byte of "\": that byte is not a delimiter before a mixed match.
    {"TrailLookingLikeBackslash", "表a日。", "a日", false},
    // A kana run followed by more kana is one word, even when a byte of the trail range follows.
    {"HalfKanaBeforeKanaAndLetter", "ｱｲa", "ｱ", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, WholeWordCase, ::testing::ValuesIn(kWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WholeWord, EmptyOrOutsideTextIsNoWord) {
    EXPECT_FALSE(IsWholeWord("", 1, 1));
    EXPECT_FALSE(IsWholeWord("cat", 0, 1));
    EXPECT_FALSE(IsWholeWord("cat", 3, 2));
}

TEST(WholeWord, AsciiDelimiterTableIsExactly34Bytes) {
    const std::string listed = std::string("\t\n\r \"`@") + "!#$%&'()=~^\\|{}[];+:*,<.>/?";
    std::set<int> got;
    for (int b = 0; b < 256; ++b)
        if (IsAsciiDelimiter(static_cast<unsigned char>(b))) got.insert(b);
    std::set<int> want;
    for (char c : listed)
        want.insert(static_cast<unsigned char>(c));
    EXPECT_EQ(want.size(), 34u);
    EXPECT_EQ(got, want);
}

TEST(WholeWord, FullWidthDelimiterTableIsExactlyThe92Symbols) {
    const auto conv = cp932::FromUtf8("　、。，．・：；？！゛゜´｀¨＾￣＿〇ー―‐／＼～∥｜…‥‘’“”（）〔〕［］｛"
                                      "｝〈〉《》「」『』【】＋－±×÷＝≠＜＞≦≧∞∴"
                                      "♂♀°′″℃￥＄￠￡％＃＆＊＠§☆★○●◎◇◆□■△▲▽");
    ASSERT_EQ(conv.unmappable, 0u);
    std::set<unsigned> want;
    for (std::size_t i = 0; i + 1 < conv.bytes.size(); i += 2)
        want.insert(unsigned(static_cast<unsigned char>(conv.bytes[i])) << 8 |
                    static_cast<unsigned char>(conv.bytes[i + 1]));
    std::set<unsigned> got;
    for (unsigned c = 0x8100; c < 0x8400; ++c)
        if (IsFullWidthDelimiter(c)) got.insert(c);
    EXPECT_EQ(want.size(), 92u);
    EXPECT_EQ(got, want);
}

} // namespace
} // namespace kolm::app
