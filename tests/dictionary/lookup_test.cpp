// The two lookups on small dictionaries written in the tests.
#include <dictionary/core/Lookup.h>

#include "DocFixture.h"

#include <gtest/gtest.h>

namespace kolm::dictionary {
namespace {

using test::Sjis;

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (std::string_view l : lines)
        s.append(Sjis(l)).append("\r\n");
    return s;
}

const std::string NoMatch = test::Sjis(NoMatchText);

TEST(EngToJap, ExactFirstThenWholeWordMatches) {
    const std::string dic = Lines({"book", "本", "Book end", "ブックエンド", "notebook", "ノート", "books",
                                   "本（複数）", "book-keeping", "簿記", "steam tea", "蒸し茶"});
    EXPECT_EQ(LookUpEngToJap(dic, "Book"),
              Sjis("book\r\n本\r\n\r\nBook end\r\nブックエンド\r\nbook-keeping\r\n簿記\r\n"));
    // The first occurrence of "tea" is inside "steam": the next one counts.
    EXPECT_EQ(LookUpEngToJap(dic, "tea"), Sjis("steam tea\r\n蒸し茶\r\n"));
    // The key is not trimmed.
    EXPECT_EQ(LookUpEngToJap(dic, "book "), NoMatch);
    EXPECT_EQ(LookUpEngToJap(dic, "paper"), NoMatch);
    // A final headword without its translation takes part in nothing.
    EXPECT_EQ(LookUpEngToJap(dic + "paper\r\n", "paper"), NoMatch);
    EXPECT_EQ(LookUpEngToJap("", "book"), NoMatch);
}

TEST(EngToJap, KeyNeverMatchesPartOfACharacter) {
    // ニ is 0x83 0x6A ("j" as trail byte); ソ is 0x83 0x5C.
    const std::string dic = Lines({"ニ", "に", "a ソ b", "そ"});
    EXPECT_EQ(LookUpEngToJap(dic, "j"), NoMatch);
    EXPECT_EQ(LookUpEngToJap(dic, "\\"), NoMatch);
    // A double-byte character next to the key is a boundary.
    EXPECT_EQ(LookUpEngToJap(Lines({"本a本", "x"}), "a"), Sjis("本a本\r\nx\r\n"));
}

TEST(JapToEng, HeadwordThenReading) {
    const std::string dic = Lines({"深海 [しんかい] /(n) deep sea/", "本 [ほん] /(n) book/",
                                   "ほん [ほん] /both/", "ブック/book/", "no reading here", "Ab [x] /case/"});
    struct Case {
        const char* name;
        std::string key;
        std::string want;
    } cases[] = {
        // 深 is 0x90 0x5B: its trail byte is no "[".
        {"reading after a trail byte 0x5B", Sjis("しんかい"), Sjis("深海 [しんかい] /(n) deep sea/\r\n\r\n")},
        {"headword", Sjis("深海"), Sjis("深海 [しんかい] /(n) deep sea/\r\n\r\n")},
        {"both passes, in pass order", Sjis("ほん"),
         Sjis("ほん [ほん] /both/\r\n\r\n本 [ほん] /(n) book/\r\n\r\nほん [ほん] /both/\r\n\r\n")},
        {"line without a blank has no headword", Sjis("ブック"), NoMatch},
        {"line without brackets has no reading", "reading", NoMatch},
        {"the key is lowered, the entries are not", "Ab", NoMatch},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookUpJapToEng(dic, c.key), c.want) << c.name;
}

TEST(SplitLines, EveryLineEnd) {
    const std::vector<std::string_view> want = {"a", "b", "c", "", "d"};
    EXPECT_EQ(SplitLines("a\r\nb\rc\n\nd"), want);
    EXPECT_EQ(SplitLines("a\r\nb\rc\n\nd\r\n"), want);
}

TEST(Abbreviations, HelpText) {
    const std::string& t = AbbreviationText();
    EXPECT_EQ(
        t.rfind(
            "ABBREVIATION （略号の意味）\r\n\r\nan\tadjectival nouns or quasi-adjectives (keiyodoshi)\r\n",
            0),
        0u);
    EXPECT_NE(t.find("\r\nIV\tType IV (irregular) verb, such as \"ござる\"\r\n"), std::string::npos);
    EXPECT_TRUE(t.ends_with("\r\nm-sl\tmanga slang"));
}

} // namespace
} // namespace kolm::dictionary
