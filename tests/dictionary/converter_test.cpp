// The dictionary converter on tiny dictd dictionaries written by the test, and once on the Debian
// packages themselves (skipped when they are not installed).
#include "DictConvert.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace kolm::dicttool {
namespace {

using kolm::test::Sjis;

// A dictd dictionary from (index headword, entry text) pairs, the database's own entry first.
TDictd Dictd(std::initializer_list<std::pair<const char*, const char*>> entries) {
    // A digit's value is its position here, A being 0; dictd writes the offsets and lengths in its
    // index with these base-64 digits, highest first and without padding.
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto b64 = [](std::size_t n) {
        std::string s;
        // The test comes last so that 0 still gives one digit, "A". 22 gives "W" and 64 gives
        // "BA"; remainders come lowest digit first, hence the insertion at the front.
        do {
            s.insert(s.begin(), digits[n % 64]);
            n /= 64;
        } while (n);
        return s;
    };
    TDictd d;
    auto add = [&](const std::string& head, const std::string& text) {
        // The offset is the size of Data before the text is appended, so this line has to come
        // first. The database's own entry takes 22 bytes, which puts the next entry at "W".
        d.Index += head + "\t" + b64(d.Data.size()) + "\t" + b64(text.size()) + "\n";
        d.Data += text;
    };
    add("00databaseinfo", "about this dictionary\n");
    for (const auto& [head, text] : entries)
        add(head, text);
    return d;
}

TEST(Converter, CharactersTheCodePageHoldsElsewhere) {
    struct Case {
        const char* utf8;
        std::string bytes;
    } cases[] = {
        {"〜‖−¢£¬—", "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C"},
        // Æ and ø are letters of their own, without a decomposition.
        {"Asunción Ærø", "Asuncion \x81\xAC"
                         "r\x81\xAC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToCp932(c.utf8, false), c.bytes) << c.utf8;
    // Starts as true so that the call itself must clear it. With true as second argument the ł
    // empties the whole result, where the rows above get 81 AC for a letter that can't be
    // converted.
    bool ok = true;
    EXPECT_EQ(ToCp932("Białystok", true, &ok), "");
    EXPECT_FALSE(ok);
}

// The apostrophe splits, so aren't gives aren and t. Book and book merge into one line, and a
// merged duplicate doesn't count in LeftOut.
TEST(Converter, EnglishWordsAreSplitLoweredAndSorted) {
    TStats s;
    EXPECT_EQ(MakeEnglishDic("aren't\nO'Brien\nAsunción\nbook\nBook\n", &s),
              "aren\r\nasuncion\r\nbook\r\nbrien\r\no\r\nt\r\n");
    EXPECT_EQ(s.Written, 6u);
    EXPECT_EQ(s.LeftOut, 0u);
}

// The pronunciation is dropped, the tag moves to the translation line and a further line is joined
// with a slash. The two book entries stay separate pairs. The ł can't be converted, so its entry
// is left out whole: 5 entries, 4 written. The database's own entry isn't counted.
TEST(Converter, EnglishJapanesePairsInIndexOrder) {
    const TDictd d = Dictd({
        {"new york", "New York /nuː jɔːk/ <pn>\nニューヨーク\n  city in the United States  \n\n"},
        {"book", "book /bʊk/ <n>\n本\n"},
        {"book", "book <v>\n予約する\n"},
        {"bialystok", "Białystok <pn>\nビャウィストク\n"},
        {"tea", "tea\nお茶 ‖ x\n"},
    });
    TStats s;
    EXPECT_EQ(MakeEToJ(d, &s), Sjis("New York\r\n<pn> ニューヨーク / city in the United States\r\n"
                                    "book\r\n<n> 本\r\nbook\r\n<v> 予約する\r\ntea\r\nお茶 ∥ x\r\n"));
    EXPECT_EQ(s.Entries, 5u);
    EXPECT_EQ(s.Written, 4u);
    EXPECT_EQ(s.LeftOut, 1u);
}

// A reading with a written form in brackets before it belongs to that form alone: やきば goes with
// 焼場, while やきじょう goes with 焼き場 too. すし and スシ, with no kanji form beside them, give lines without
// a reading.
TEST(Converter, JapaneseEnglishLinePerFormAndReading) {
    const TDictd d = Dictd({
        {"とりざた", "取り沙汰 /x/, 取沙汰 /y/, とりざた /z/\n(noun (common) (futsuumeishi))\n (noun or "
                     "participle which takes the "
                     "aux. verb suru)\ncurrent rumour, (idle) talk\n"},
        {"ばつ",
         "×, ばつ /b/, ぺけ /p/,  () ペケ /q/\n1. (noun (common) (futsuumeishi))\nx-mark\n2. (ペケ)\n\n"
         "         Note: word usually written using kana aloneuselessness\n"},
        {"焼場", " [news1] 焼き場 /a/,  (irregular okurigana usage)  焼場 /b/,  (焼場) やきば /c/, "
                 " (word containing irregular kana usage)  やきじょう\ncrematory\n"},
        {"すし", "すし, スシ\nsushi\n"},
        {"あいて",
         "対手, たいしゅ,  (gikun (meaning as reading) or jukujikun (special kanji reading)) あいて\n"
         "1. (nouns which may take the genitive case particle `no')\npartner\n2.\n"
         "         Note: archaismopponent\n"},
        // A written form that none of the readings belongs to gives no line.
        {"あ", "亜, 亞,  (亜) あ\nsub-\n"},
    });
    TStats s;
    EXPECT_EQ(MakeJToE(d, &s),
              Sjis("取り沙汰 [とりざた] /(noun (common) (futsuumeishi)) (vs) current rumour, (idle) talk/\r\n"
                   "取沙汰 [とりざた] /(noun (common) (futsuumeishi)) (vs) current rumour, (idle) talk/\r\n"
                   "× [ばつ] /(1) (noun (common) (futsuumeishi)) x-mark/(2) (ペケ) (uk) uselessness/\r\n"
                   "× [ぺけ] /(1) (noun (common) (futsuumeishi)) x-mark/(2) (ペケ) (uk) uselessness/\r\n"
                   "ペケ /(1) (noun (common) (futsuumeishi)) x-mark/(2) (ペケ) (uk) uselessness/\r\n"
                   "焼き場 [やきじょう] /crematory/\r\n"
                   "焼場 [やきば] /crematory/\r\n"
                   "焼場 [やきじょう] /crematory/\r\n"
                   "すし /sushi/\r\n"
                   "スシ /sushi/\r\n"
                   "対手 [たいしゅ] /(1) (a-no) partner/(2) (arch) opponent/\r\n"
                   "対手 [あいて] /(1) (a-no) partner/(2) (arch) opponent/\r\n"
                   "亜 [あ] /sub-/\r\n"));
    EXPECT_EQ(s.Entries, 6u);
    // 亞 gives no line, but its entry still gives one for 亜, so nothing counts as left out.
    EXPECT_EQ(s.LeftOut, 0u);
}

// The packages as Debian ships them: the figures of the files made from them.
TEST(Converter, DebianPackages) {
    const std::string words = "/usr/share/dict/american-english";
    const std::string ej = "/usr/share/dictd/freedict-eng-jpn";
    const std::string je = "/usr/share/dictd/freedict-jpn-eng";
    namespace fs = std::filesystem;
    if (!fs::exists(words) || !fs::exists(ej + ".index") || !fs::exists(je + ".index"))
        GTEST_SKIP() << "wamerican, dict-freedict-eng-jpn or dict-freedict-jpn-eng is not installed";
    // Measures in bytes without the line end; text after the last CR LF is not looked at.
    auto longest = [](const std::string& s) {
        std::size_t best = 0, start = 0;
        for (std::size_t e = s.find("\r\n"); e != std::string::npos; e = s.find("\r\n", start)) {
            best = std::max(best, e - start);
            start = e + 2;
        }
        return best;
    };
    auto lines = [](const std::string& s) { return std::size_t(std::count(s.begin(), s.end(), '\n')); };

    std::ifstream in(words, std::ios::binary);
    // The {} is a default-constructed iterator, which stands for the end of the stream.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    TStats s;
    const std::string english = MakeEnglishDic(text, &s);
    EXPECT_EQ(s.Entries, 104334u);
    EXPECT_EQ(s.Written, 73651u);
    EXPECT_EQ(s.LeftOut, 0u);
    EXPECT_EQ(english.size(), 742828u);

    // s is reused without clearing: expecting 33700 entries after 104334 means that a call has to
    // start its counts afresh.
    const std::string etoj = MakeEToJ(ReadDictd(ej), &s);
    EXPECT_EQ(s.Entries, 33700u);
    EXPECT_EQ(s.Written, 33693u);
    EXPECT_EQ(s.LeftOut, 7u);
    EXPECT_EQ(etoj.size(), 2435617u);
    EXPECT_EQ(longest(etoj), 1138u);
    std::set<std::string> heads;
    std::size_t start = 0;
    for (std::size_t i = 0, e = etoj.find("\r\n"); e != std::string::npos;
         e = etoj.find("\r\n", start), ++i) {
        // Lines alternate between headword and translation, so the even ones are headwords. The
        // set merges repeats, which is why 33693 pairs give 31877 heads.
        if (i % 2 == 0) heads.insert(etoj.substr(start, e - start));
        start = e + 2;
    }
    EXPECT_EQ(heads.size(), 31877u);

    const std::string jtoe = MakeJToE(ReadDictd(je), &s);
    EXPECT_EQ(s.Entries, 173747u);
    EXPECT_EQ(s.LeftOut, 590u);
    EXPECT_EQ(s.Lost, 62u);
    // A Japanese entry can give a line per form and reading, so Written exceeds Entries here and
    // is checked against the real line count.
    EXPECT_EQ(lines(jtoe), s.Written);
    EXPECT_EQ(s.Written, 234886u);
    EXPECT_EQ(jtoe.size(), 23615060u);
    EXPECT_EQ(longest(jtoe), 1397u);
    // Same input, same bytes.
    EXPECT_EQ(MakeJToE(ReadDictd(je)), jtoe);
}

} // namespace
} // namespace kolm::dicttool
