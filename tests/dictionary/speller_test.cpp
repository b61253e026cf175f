// The spell checker without its window: the word test on the lists, the scan of a text, the
// buttons of the dialog pressed from a script, and the user list's file.
#include "ScriptDialog.h"

#include <dictionary/core/Speller.h>

#include "DocFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

namespace kolm::dictionary {
namespace {

using test::Script;
using test::TPress;

namespace fs = std::filesystem;

// Byte order is enough for small-letter words.
std::vector<std::size_t> ByteOrder(const std::vector<std::string_view>& words) {
    std::vector<std::size_t> order(words.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return words[a] < words[b]; });
    return order;
}

std::string List(std::initializer_list<const char*> words) {
    std::string s;
    for (const char* w : words)
        s.append(w).append("\r\n");
    return s;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary);
    out << s;
}

class SpellerTest : public ::testing::Test {
protected:
    fs::path Dir;
    TvelSpeller Speller{ByteOrder};
    std::vector<std::string> Shown;

    void SetUp() override {
        Dir = fs::temp_directory_path() / ("kolm-speller-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    void Main(const std::string& words) {
        WriteAll(Dir / "english.dic", words);
        Speller.LoadMainDictionary((Dir / "english.dic").string());
        Speller.LoadUserDictionary((Dir / "user.dic").string());
    }
    // Checks text as the command does: one blank after it.
    TCheckResult Check(std::string& text, std::deque<TPress> presses) {
        text += ' ';
        const TCheckResult r = Speller.Check(text, Script(std::move(presses), Shown));
        text.pop_back();
        return r;
    }
};

TEST_F(SpellerTest, WholeLinesAtOrAfterTheLetterGroupAreKnown) {
    Main(List({"apple", "bee", "would", "written", "zoo"}));
    const TWordList& l = Speller.MainDic();
    struct Case {
        const char* word;
        bool known;
    } cases[] = {
        {"apple", true},
        {"APPLE", true},
        {"Bee", true},
        {"zoo", true},
        // Endings of later entries are no words.
        {"ould", false},
        {"ten", false},
        {"ee", false},
        {"app", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.Knows(c.word), c.known) << c.word;
    // The groups c to v are missing: their searches start where b's does.
    EXPECT_EQ(l.IndexEntry('c'), l.IndexEntry('b'));
    EXPECT_EQ(l.IndexEntry('v'), l.IndexEntry('b'));
    EXPECT_GT(l.IndexEntry('w'), l.IndexEntry('v'));

    // A word filed under another letter's group, before its own letter's start, is not found.
    TWordList odd;
    odd.Assign(List({"cat", "apple", "bee"}));
    EXPECT_FALSE(odd.Knows("cat"));
    EXPECT_TRUE(odd.Knows("apple")); // a's group starts at the top
    // The last word needs its line end.
    odd.Assign("apple\r\nbee");
    EXPECT_FALSE(odd.Knows("bee"));
}

TEST_F(SpellerTest, CorrectionReplacesTheWordAsTyped) {
    Main(List({"cat", "the"}));
    std::string text = "Teh cat";
    const TCheckResult r = Check(text, {{TPress::Change, "The"}});
    EXPECT_EQ(Shown, std::vector<std::string>{"Teh"});
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(text, "The cat");
    ASSERT_EQ(r.Corrections.size(), 1u);
    EXPECT_EQ(r.Corrections[0].Start, 0u);
    EXPECT_EQ(r.Corrections[0].OldLength, 3u);
}

TEST_F(SpellerTest, WordsAreRunsOfAsciiLetters) {
    Main(List({"cat"}));
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> shown;
    } cases[] = {
        {"hyphen, digits and apostrophe end words", "e-mail 2x cat's", {"e", "mail", "x", "s"}},
        // ア is 0x83 0x41: its trail byte is no letter "A".
        {"all Japanese", kolm::test::Sjis("アイウ日本語です。"), {}},
        {"letters after a double-byte character", kolm::test::Sjis("本") + "dog", {"dog"}},
        {"a lead byte at the end", "dog\x83", {"dog"}},
    };
    for (const Case& c : cases) {
        Shown.clear();
        std::string text = c.text;
        std::deque<TPress> skips(8, TPress{TPress::Skip, ""});
        Check(text, skips);
        EXPECT_EQ(Shown, c.shown) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
    // Without the blank the command adds, a word that ends the text is never checked.
    Shown.clear();
    std::string bare = "cat dog";
    Speller.Check(bare, Script({}, Shown));
    EXPECT_TRUE(Shown.empty());
}

TEST_F(SpellerTest, SkipAllKeepsTheCorrectionsAndCancelDropsThem) {
    Main(List({"cat"}));
    for (const bool skipAll : {true, false}) {
        Shown.clear();
        std::string text = "Teh cat sta";
        const TCheckResult r =
            Check(text, {{TPress::Change, "The"}, {skipAll ? TPress::SkipAll : TPress::Cancel, ""}});
        // The correction itself is not checked again.
        EXPECT_EQ(Shown, (std::vector<std::string>{"Teh", "sta"}));
        EXPECT_EQ(r.Ok, skipAll);
        EXPECT_EQ(text, skipAll ? "The cat sta" : "Teh cat sta");
    }
}

TEST_F(SpellerTest, ContextIsCutAtAWholeCharacter) {
    const std::string text = std::string(74, 'a') + kolm::test::Sjis("本") + "b";
    EXPECT_EQ(TvelSpeller::ContextAt(text, 0), std::string(74, 'a'));
    EXPECT_EQ(TvelSpeller::ContextAt(text, 1), std::string(73, 'a') + kolm::test::Sjis("本"));
    EXPECT_EQ(TvelSpeller::ContextAt("ab", 0), "ab");
}

TEST_F(SpellerTest, AddedWordIsStoredLoweredSortedAndKnown) {
    Main(List({"cat"}));
    WriteAll(Dir / "user.dic", List({"zed"}));
    Speller.LoadUserDictionary((Dir / "user.dic").string());
    std::string text = "Foo cat FOO";
    const TCheckResult r = Check(text, {{TPress::Add, "Foo"}});
    // The second FOO is known at once.
    EXPECT_EQ(Shown, std::vector<std::string>{"Foo"});
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.WriteError.empty());
    EXPECT_EQ(ReadAll(Dir / "user.dic"), "foo\r\nzed\r\n");
    EXPECT_TRUE(Speller.Known("FOO"));
    // Cancel after adding still writes the word.
    Shown.clear();
    text = "qux";
    Check(text, {{TPress::Add, "qux"}, {TPress::Cancel, ""}});
    EXPECT_EQ(ReadAll(Dir / "user.dic"), "foo\r\nqux\r\nzed\r\n");
}

TEST_F(SpellerTest, NoUserListHidesAddAndNoMainListChecksNothing) {
    Main(List({"cat"}));
    Speller.LoadUserDictionary("");
    std::string text = "dog";
    bool addShown = true;
    text += ' ';
    Speller.Check(text, [&](TvelSpeller& s) {
        struct TSpy : test::TScriptDialog {
            using TScriptDialog::TScriptDialog;
            bool* Seen = nullptr;
            bool Execute(bool canAdd) override {
                *Seen = canAdd;
                return TScriptDialog::Execute(canAdd);
            }
        };
        auto spy = std::make_unique<TSpy>(s, std::deque<TPress>{{TPress::Add, "dog"}}, Shown);
        spy->Seen = &addShown;
        return std::unique_ptr<ISpellerDialog>(std::move(spy));
    });
    EXPECT_FALSE(addShown);
    EXPECT_FALSE(Speller.Known("dog"));

    TvelSpeller empty(ByteOrder);
    empty.LoadMainDictionary((Dir / "missing.dic").string());
    std::string t = "Teh ";
    const TCheckResult r = empty.Check(t, Script({}, Shown));
    EXPECT_TRUE(r.NoDictionary);
    EXPECT_EQ(t, "Teh ");
}

TEST_F(SpellerTest, UnwritableUserListKeepsTheWordsPending) {
    Main(List({"cat"}));
    fs::create_directories(Dir / "user.dic"); // a folder in the file's place
    std::string text = "Teh dog";
    const TCheckResult r = Check(text, {{TPress::Change, "The"}, {TPress::Add, "dog"}});
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(text, "The dog");
    EXPECT_FALSE(r.WriteError.empty());
    EXPECT_TRUE(Speller.Known("dog"));
    // Once the file can be written, the next check writes the pending word, adding none itself.
    fs::remove(Dir / "user.dic");
    text = "cat";
    const TCheckResult again = Check(text, {});
    EXPECT_TRUE(again.WriteError.empty());
    EXPECT_EQ(ReadAll(Dir / "user.dic"), "dog\r\n");
}

TEST_F(SpellerTest, TwoCopiesAddingWordsKeepEachOthers) {
    Main(List({"cat"}));
    TvelSpeller other(ByteOrder);
    other.LoadMainDictionary((Dir / "english.dic").string());
    other.LoadUserDictionary((Dir / "user.dic").string());
    std::string a = "foo";
    Check(a, {{TPress::Add, "foo"}});
    std::string b = "bar ";
    other.Check(b, Script({{TPress::Add, "bar"}}, Shown));
    EXPECT_EQ(ReadAll(Dir / "user.dic"), "bar\r\nfoo\r\n");
    EXPECT_TRUE(other.Known("foo")); // read back at its write
}

} // namespace
} // namespace kolm::dictionary
