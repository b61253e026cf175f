// The insertion tables and rules without a window: menu captions and entries, separator lengths,
// character codes, registered-text captions, the clipboard history and its labels.
#include <insert/CharCode.h>
#include <insert/ClipHistory.h>
#include <insert/InsertTables.h>
#include <insert/MenuItems.h>

#include <cp932/Convert.h>

#include "DocFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace kolm::insert {
namespace {

using kolm::test::Sjis;

// Checks the insertion data and the functions that turn it into menu text, with no window
// involved. Tables become menus through CategoryMenu, whose leaves carry a caption to show and a
// Hint with the bare text. Expected values are compared as UTF-8 or as code page bytes, and many
// limits here are counted in bytes, so a double-byte character counts as two. The clipboard
// history is tested apart from its labels: TClipHistory keeps and orders the entries, ClipLabelOf
// shortens one for display.
std::string Utf8(const std::string& bytes) {
    return cp932::ToUtf8(bytes);
}

TEST(InsertTables, SymbolMenuHasTwentyCategoriesWithTheirEntryCounts) {
    const std::vector<TMenuItem> menu = CategoryMenu(SymbolTable());
    const std::vector<std::pair<const char*, std::size_t>> expected = {
        {"&a： 日本語記号", 9},  {"&b： 矢印", 4},        {"&c： カッコ", 12},       {"&d： 句読点1", 17},
        {"&e： 句読点2", 13},    {"&f： 全角英記号", 10}, {"&g： 図形", 13},         {"&h： 丸囲み数字", 20},
        {"&i： ローマ数字", 20}, {"&j： 単位1", 15},      {"&k： 単位2", 16},        {"&l： 数学記号1", 15},
        {"&m： 数学記号2", 17},  {"&n： 数学記号3", 15},  {"&o： ギリシャ文字", 24}, {"&p： 罫線文字1", 11},
        {"&q： 罫線文字2", 11},  {"&r： 罫線文字3", 10},  {"&s： 旧かな", 9},        {"&t： その他", 22},
    };
    // An assertion, because the loop below uses the same index for both lists.
    ASSERT_EQ(menu.size(), expected.size());
    for (std::size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(Utf8(menu[i].Caption), expected[i].first);
        EXPECT_EQ(menu[i].Items.size(), expected[i].second) << expected[i].first;
        // One double-byte character is two bytes; a bracket entry holds the opening and the
        // closing one, so four.
        for (const TMenuItem& leaf : menu[i].Items)
            EXPECT_EQ(leaf.Hint.size(), i == kBracketCategory ? 4u : 2u) << expected[i].first;
    }
    const std::vector<TMenuItem>& greek = menu[14].Items;
    EXPECT_EQ(Utf8(greek.front().Caption), "&a： α");
    // The letter follows the position: the 24th entry has index 23 and gets x.
    EXPECT_EQ(Utf8(greek.back().Caption), "&x： ω");
    const TMenuItem& brackets = menu[kBracketCategory].Items[8];
    EXPECT_EQ(Utf8(brackets.Caption), "&i： 「」");
    EXPECT_EQ(brackets.Hint, Sjis("「」"));
}

TEST(InsertTables, VendorCharactersHaveTheBytesTheyHaveWhenTyped) {
    // Circled numbers, Roman numerals, squared units and the like have two codes: the menu inserts
    // the one a typed or pasted character gets.
    for (const TCategory& c : SymbolTable())
        for (const std::string& e : c.Entries)
            EXPECT_EQ(cp932::FromUtf16(cp932::ToUtf16(e)).bytes, e) << Utf8(e);
    // The loop above sends each entry to UTF-16 and back, so an entry stored under the other of
    // its two codes would come back changed. These two lines also pin the codes themselves.
    EXPECT_EQ(SymbolTable()[7].Entries[0], "\x87\x40");  // ①
    EXPECT_EQ(SymbolTable()[8].Entries[10], "\xFA\x40"); // ⅰ
}

TEST(InsertTables, SeparatorsAreFortyBytesButSix) {
    const std::vector<TCategory>& t = SeparatorTable();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(Utf8(t[0].Name), "実線と破線");
    EXPECT_EQ(Utf8(t[1].Name), "軽めの飾り線");
    EXPECT_EQ(Utf8(t[2].Name), "重めの飾り線");
    // Keyed by category index and entry letter. An entry not listed here must be exactly 40 bytes
    // long.
    const std::map<std::pair<int, char>, std::size_t> shorter = {
        {{1, 'c'}, 39}, {{1, 'd'}, 41}, {{1, 'e'}, 36}, {{1, 'f'}, 39}, {{2, 'l'}, 36}, {{2, 'n'}, 35}};
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(t[std::size_t(c)].Entries.size(), 14u);
        for (int i = 0; i < 14; ++i) {
            const char letter = char('a' + i);
            const auto s = shorter.find({c, letter});
            EXPECT_EQ(t[std::size_t(c)].Entries[std::size_t(i)].size(), s == shorter.end() ? 40u : s->second)
                << c << letter;
        }
    }
    // Entry 12 has the letter m, which is not among the exceptions: ten times a four-byte pair
    // makes 40.
    EXPECT_EQ(t[2].Entries[12], Sjis("☆彡☆彡☆彡☆彡☆彡☆彡☆彡☆彡☆彡☆彡"));
}

TEST(InsertTables, GreetingsAndPhrases) {
    const std::vector<TMenuItem> season = CategoryMenu(SeasonTable());
    ASSERT_EQ(season.size(), 12u);
    std::size_t greetings = 0;
    // The letter counts from a and the month from 1, so m = 11 gives "&l： 12月".
    for (std::size_t m = 0; m < 12; ++m) {
        std::string caption = "&";
        caption += char('a' + m);
        caption += "： ";
        caption += std::to_string(m + 1);
        caption += "月";
        EXPECT_EQ(Utf8(season[m].Caption), caption);
        EXPECT_EQ(season[m].Items.size(), 6u);
        greetings += season[m].Items.size();
    }
    EXPECT_EQ(greetings, 72u);
    EXPECT_EQ(Utf8(season[11].Items[5].Caption), "&f： 何かとあわただしい年の瀬を迎え");
    const std::vector<TMenuItem> cliche = CategoryMenu(ClicheTable());
    ASSERT_EQ(cliche.size(), 5u);
    std::size_t phrases = 0;
    for (const TMenuItem& c : cliche)
        phrases += c.Items.size();
    EXPECT_EQ(phrases, 25u);
    EXPECT_EQ(Utf8(cliche[4].Caption), "&e： 結び");
    EXPECT_EQ(cliche[4].Items[4].Hint, Sjis("まずはご挨拶申し上げます。"));
}

TEST(MenuCaption, AmpersandsShowAsThemselves) {
    // A single & would mark the next character as the access key, so one in the text is doubled.
    EXPECT_EQ(MenuCaption(0, "A&B"), Sjis("&a： A&&B"));
    EXPECT_EQ(MenuCaption(25, "x"), Sjis("&z： x"));
    // After the 26 letters come the ten digits, for indexes 26 to 35; from 36 on there is no
    // access key left.
    EXPECT_EQ(MenuCaption(26, "x"), Sjis("&0： x"));
    EXPECT_EQ(MenuCaption(35, "x"), Sjis("&9： x"));
    EXPECT_EQ(MenuCaption(36, "x"), Sjis("： x"));
    // '&' is outside the trail range: after a lone lead byte it is an ampersand of its own.
    EXPECT_EQ(MenuCaption(0, "\x81&"), "&a\x81\x46 \x81&&");
}

TEST(CharCode, AnswersAndTheirBytes) {
    // An answer is a hexadecimal number, with at most one $ in front, from 1 to 7FFFFFFF. Its
    // bytes are written highest first without leading zero bytes, so 0041 gives the one byte 41
    // and 0 gives nothing. The value is limited, not the number of digits, as the sixteen-digit 41
    // shows. Signs, blanks and 0x make the answer invalid, and the result is then empty.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"82A0", "\x82\xA0"},
        {"$8140", "\x81\x40"},
        {"41", "A"},
        {"414243", "ABC"},
        {"7FFFFFFF", "\x7F\xFF\xFF\xFF"},
        {"82a0", "\x82\xA0"},
        {"0041", "A"},
        {"07", "\x07"},
        {"82", "\x82"}, // a lone lead byte as typed
        {"", ""},
        {"0", ""},
        {"xyz", ""},
        {" 41", ""},
        {"41 ", ""},
        {"$$41", ""},
        {"$", ""},
        {"-41", ""},
        {"+41", ""},
        {"0x41", ""},
        {"FFFFFFFF", ""},
        {"80000000", ""},
        {"100000000", ""},
        {"0000000000000041", "A"},
    };
    for (const auto& [answer, bytes] : cases)
        EXPECT_EQ(CharCodeBytes(answer), bytes) << '"' << answer << '"';
}

TEST(RegTxtCaption, WholeOrCutInWholeCharacters) {
    // Each limit is tested at its exact length and one byte above. A text over the limit is cut to
    // 18 or 28 bytes before the dots are added.
    const std::string b20(20, 'x'), b21(21, 'x'), b30(30, 'y'), b31(31, 'y');
    EXPECT_EQ(RegTxtMainCaption(3, b20), "&3: " + b20);
    EXPECT_EQ(RegTxtMainCaption(3, b21), "&3: " + std::string(18, 'x') + "...");
    EXPECT_EQ(RegTxtPopupCaption(9, b30), "&9: " + b30);
    EXPECT_EQ(RegTxtPopupCaption(9, b31), "&9: " + std::string(28, 'y') + "...");
    // A double-byte character that starts at the 18th byte is kept whole.
    const std::string kanji = std::string(17, 'a').append(Sjis("漢字"));
    EXPECT_EQ(RegTxtMainCaption(0, kanji),
              std::string("&0: ").append(17, 'a').append(Sjis("漢")).append("..."));
    // Also 21 bytes, but here the first kanji ends exactly at byte 18 and nothing has to be
    // stretched.
    const std::string even = std::string(16, 'a').append(Sjis("漢字")).append("b");
    EXPECT_EQ(RegTxtMainCaption(0, even), std::string("&0: ").append(even, 0, 18).append("..."));
    // An empty text shows the placeholder without number or access key.
    EXPECT_EQ(RegTxtMainCaption(1, ""), Sjis("未登録"));
    EXPECT_EQ(RegTxtMainCaption(1, "a&b"), "&1: a&&b");
}

// Narrows each UTF-16 unit to one char, which is right for ASCII texts alone; the full-width case
// below therefore counts entries.
std::vector<std::string> Texts(const TClipHistory& h) {
    std::vector<std::string> out;
    for (const TClipEntry& e : h.Entries())
        out.emplace_back(e->begin(), e->end());
    return out;
}

TEST(ClipHistory, KeepsTheNewestWithoutRepeats) {
    TClipHistory h;
    h.SetMax(3);
    for (const char16_t* t : {u"A", u"B", u"C", u"D"})
        h.Record(t);
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"D", "C", "B"}));
    // A text that is already listed moves to the front and does not appear twice.
    h.Record(u"B");
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"B", "D", "C"}));
    h.Record(u"");
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"B", "D", "C"}));

    TClipHistory c;
    c.Record(u"ABC");
    c.Record(u"x");
    c.Record(u"abc");
    // ABC and abc count as the same text, and the newer spelling replaces the older one.
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"abc", "x"}));
    // Only ASCII letters fold: full-width Ａ and ａ are different texts.
    c.Record(u"\uFF21");
    c.Record(u"\uFF41");
    EXPECT_EQ(c.Entries().size(), 4u);
}

TEST(ClipHistory, MoveToTopAndLimits) {
    TClipHistory h;
    for (const char16_t* t : {u"1", u"2", u"3"})
        h.Record(t);
    // Entries run from the newest to the oldest, so index 2 is "1". The copy stays usable as an
    // argument after SetMax(1) has dropped that entry from the list.
    const TClipEntry third = h.Entries()[2];
    h.MoveToTop(third);
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"1", "3", "2"}));
    h.Record(u"x");
    // Lowering the limit drops the older entries at once, not at the next Record.
    h.SetMax(1);
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"x"}));
    h.MoveToTop(third); // no longer listed
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"x"}));
    // The limit is held between 1 and 36, and 36 is also the number of access keys MenuCaption can
    // give.
    h.SetMax(0);
    EXPECT_EQ(h.Max(), 1);
    h.SetMax(99);
    EXPECT_EQ(h.Max(), 36);
}

TEST(ClipLabel, WholeUpTo60BytesElseCut) {
    const std::u16string s60(60, u'a'), s61(61, u'a');
    EXPECT_EQ(ClipLabelOf(s60), std::string(60, 'a'));
    // Over 60 bytes the label is cut to 58 and gets three dots.
    EXPECT_EQ(ClipLabelOf(s61), std::string(58, 'a') + "...");
    // A double-byte character starting at byte 58 is kept whole.
    std::u16string wide = std::u16string(57, u'a') + u"\u6F22\u5B57\u6F22";
    EXPECT_EQ(ClipLabelOf(wide), std::string(57, 'a') + Sjis("漢") + "...");
    // Line breaks and tabs show as one blank each.
    EXPECT_EQ(ClipLabelOf(u"a\r\nb\rc\nd\te"), "a b c d e");
    // The explicit length is needed because the text has a NUL in it, which would otherwise end
    // it.
    EXPECT_EQ(ClipLabelOf(std::u16string(u"a\0b", 3)), "a b");
    // Characters the code page lacks are left out of the label; a long run of them is looked past.
    std::u16string emoji;
    // Each of these is two UTF-16 units, so the first usable character comes after 2000 units.
    for (int i = 0; i < 1000; ++i)
        emoji += u"\U0001F600";
    EXPECT_EQ(ClipLabelOf(emoji + u"xyz"), "xyz");
    // The limit applies to what is left after the skipped characters: 70 bytes, cut to 58.
    EXPECT_EQ(ClipLabelOf(emoji + std::u16string(70, u'z')), std::string(58, 'z') + "...");
    EXPECT_EQ(ClipLabelOf(u""), "");
}

TEST(ClipLabel, AnyTextGivesAShortLabel) {
    std::mt19937 rng(15);
    for (int round = 0; round < 300; ++round) {
        std::u16string s(std::size_t(rng() % 200), u' ');
        // About a third of the units are ASCII, control characters included; the others are
        // arbitrary 16-bit values, which can be unpaired surrogates.
        for (char16_t& c : s)
            c = char16_t(rng() % 3 == 0 ? rng() % 0x80 : rng() % 0x10000);
        const std::string label = ClipLabelOf(s);
        EXPECT_LE(label.size(), 63u);
        // The cast matters: where char is signed, the bytes of a double-byte character from 0x80
        // up would be negative and fail the comparison.
        for (const char b : label)
            EXPECT_GE((unsigned char)b, 0x20) << "control byte in a label";
    }
}

} // namespace
} // namespace kolm::insert
