// Settings text: typed values, name rules, the value escape, and that edits leave all else alone.
#include "platform/IniText.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>

namespace kolm {
namespace {

using test::Sjis;

// Folds ASCII letters and leaves all other bytes as they are, so multi-byte UTF-8 sequences stay
// intact. The random test uses it to give names that differ in case one shared map key.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

TEST(IniText, EveryValueTypeRoundTripsThroughTheText) {
    TIniText t;
    ASSERT_TRUE(t.WriteString("Font", "DisplayName", "ＭＳ ゴシック"));
    ASSERT_TRUE(t.WriteString("Basic", "DefaultFolder", ""));
    ASSERT_TRUE(t.WriteInteger("Color", "Color", -2147483643));
    ASSERT_TRUE(t.WriteInteger("Form", "Top", INT_MIN));
    ASSERT_TRUE(t.WriteInteger("Form", "Left", INT_MAX));
    ASSERT_TRUE(t.WriteBool("Display", "Cr", true));
    ASSERT_TRUE(t.WriteBool("Display", "Tab", false));
    ASSERT_TRUE(t.WriteCp932("Basic", "BanHead", Sjis("、。ー")));

    // The checks read a second object parsed from the first one's text, so a value that was right
    // in memory but wrongly written would show up here.
    const TIniText back(t.Text());
    EXPECT_EQ(back.ReadString("Font", "DisplayName", "x"), "ＭＳ ゴシック");
    EXPECT_EQ(back.ReadString("Basic", "DefaultFolder", "x"), ""); // present but empty is not missing
    EXPECT_EQ(back.ReadString("Basic", "Missing", "dflt"), "dflt");
    EXPECT_EQ(back.ReadInteger("Color", "Color", 0), -2147483643);
    EXPECT_EQ(back.ReadInteger("Form", "Top", 0), INT_MIN);
    EXPECT_EQ(back.ReadInteger("Form", "Left", 0), INT_MAX);
    EXPECT_TRUE(back.ReadBool("Display", "Cr", false));
    EXPECT_FALSE(back.ReadBool("Display", "Tab", true));
    // Starts at 9 so that the 0 expected below proves the call sets the count even when nothing
    // was lost.
    size_t unmappable = 9;
    EXPECT_EQ(back.ReadCp932("Basic", "BanHead", "", &unmappable), Sjis("、。ー"));
    EXPECT_EQ(unmappable, 0u);
    EXPECT_EQ(back.ReadString("Basic", "BanHead", ""), "、。ー"); // stored as UTF-8 text
}

TEST(IniText, ValuesOfTheWrongTypeGiveTheDefault) {
    struct Case {
        const char* name;
        const char* stored;
        int expected;
    };
    // In the rejected rows -1 is the default passed to ReadInteger, so a bad value is dropped
    // whole: "12abc" does not give 12. The two range rows lie one step outside a 32-bit int and
    // must neither wrap nor clamp.
    const Case cases[] = {
        {"plain", "42", 42},
        {"blanks around", "  -7\t", -7},
        {"plus sign", "+7", 7},
        {"letters", "abc", -1},
        {"trailing letters", "12abc", -1},
        {"empty", "", -1},
        {"hex", "0x10", -1},
        {"two signs", "+-1", -1},
        {"fraction", "1.5", -1},
        {"just above int", "2147483648", -1},
        {"just below int", "-2147483649", -1},
        {"far too long", "99999999999999999999999", -1},
    };
    for (const Case& c : cases) {
        TIniText t(std::string("[S]\nK=") + c.stored + "\n");
        EXPECT_EQ(t.ReadInteger("S", "K", -1), c.expected) << c.name;
    }
    // Each number is read with the opposite default, so the result has to come from the stored
    // value: 2 counts as true, 0 as false. The word is read with both defaults and returns
    // whichever was passed, which shows it is not parsed at all.
    const TIniText t("[S]\nTwo=2\nZero=0\nWord=yes\n");
    EXPECT_TRUE(t.ReadBool("S", "Two", false));
    EXPECT_FALSE(t.ReadBool("S", "Zero", true));
    EXPECT_TRUE(t.ReadBool("S", "Word", true));
    EXPECT_FALSE(t.ReadBool("S", "Word", false));
}

TEST(IniText, Cp932ValuesReportWhatTheCodePageCannotHold) {
    TIniText t("[S]\nWave=a〜b\n"); // U+301C has no code of its own in code page 932
    size_t unmappable = 0;
    // The wave dash is left out of the result and counted, with no substitute byte in its place.
    EXPECT_EQ(t.ReadCp932("S", "Wave", "", &unmappable), "ab");
    EXPECT_EQ(unmappable, 1u);
    // A missing key hands back the default's bytes and resets the count, which still holds 1 from
    // the call before.
    EXPECT_EQ(t.ReadCp932("S", "Missing", "\x82\xa0", &unmappable), "\x82\xa0");
    EXPECT_EQ(unmappable, 0u);

    // A bad byte does not make the write fail; it succeeds and reports the loss through the count.
    // Reading the value back counts one again, so the stored text still marks the spot where the
    // byte was.
    ASSERT_TRUE(t.WriteCp932("S", "Cut", "x\x82", &unmappable)); // a lead byte without its trail
    EXPECT_EQ(unmappable, 1u);
    EXPECT_EQ(t.ReadCp932("S", "Cut", "", &unmappable), "x");
    EXPECT_EQ(unmappable, 1u);
}

// Lookups ignore case and find the first match across repeated sections; a write changes only the
// line it must, in the file's spelling, and puts new keys and sections where they belong.
TEST(IniText, EditsKeepEveryOtherLineByteForByte) {
    // The sample gathers what a rewrite could disturb: a byte order mark, CRLF ends, blanks around
    // '=', an indented comment, a key before any section, a line without '=', a section repeated
    // in another case, and a last line with no line end.
    const std::string file = "\xEF\xBB\xBF; KolmEditor settings\r\n"
                             "orphan=before any section\r\n"
                             "\r\n"
                             "[Form]\r\n"
                             "Top = 10\r\n"
                             "  ; indented comment\r\n"
                             "Left=20\r\n"
                             "\r\n"
                             "# about the next section\r\n"
                             "[Other Tool]\r\n"
                             "opaque line without equals\r\n"
                             "Path=C:\\x\\y.txt\r\n"
                             "[form]\r\n"
                             "Top=999\r\n"
                             "Width=704";
    TIniText t(file);
    EXPECT_EQ(t.Text(), file);
    // Two Top lines match, 10 and 999, and the earlier one wins.
    EXPECT_EQ(t.ReadInteger("FORM", "top", 0), 10);
    EXPECT_EQ(t.ReadInteger("form", "WIDTH", 0), 704); // from the repeated section
    EXPECT_FALSE(t.KeyExists("Form", "orphan"));
    EXPECT_EQ(t.ReadString("other tool", "path", ""), "C:\\x\\y.txt");
    // Keys of both [Form] sections are merged in file order, and Top is listed once although it
    // occurs twice.
    EXPECT_EQ(t.ReadSection("Form"), (std::vector<std::string>{"Top", "Left", "Width"}));

    // Replaces just the value: "Top = 10" becomes "Top = 11" with its blanks and spelling kept,
    // and the later Top=999 stays as it was.
    ASSERT_TRUE(t.WriteInteger("FORM", "top", 11));
    // A new key goes behind the last key of the first matching section, after Left=20. Placed at
    // the section's very end, it would land below the comment that introduces the next section.
    ASSERT_TRUE(t.WriteInteger("Form", "Height", 500));
    // The section does not exist yet, so it is appended after an empty line. The old last line,
    // Width=704, must first get its missing CRLF, or the new text would run on in the same line.
    ASSERT_TRUE(t.WriteString("Display", "QuoteStr", ">"));
    ASSERT_TRUE(t.WriteString("DISPLAY", "quotestr", ">>")); // the first spelling stays
    EXPECT_EQ(t.Text(), "\xEF\xBB\xBF; KolmEditor settings\r\n"
                        "orphan=before any section\r\n"
                        "\r\n"
                        "[Form]\r\n"
                        "Top = 11\r\n"
                        "  ; indented comment\r\n"
                        "Left=20\r\n"
                        "Height=500\r\n"
                        "\r\n"
                        "# about the next section\r\n"
                        "[Other Tool]\r\n"
                        "opaque line without equals\r\n"
                        "Path=C:\\x\\y.txt\r\n"
                        "[form]\r\n"
                        "Top=999\r\n"
                        "Width=704\r\n"
                        "\r\n"
                        "[Display]\r\n"
                        "QuoteStr=>>\r\n");

    // Erasing just the first Top would bring the hidden 999 to light, and KeyExists would still
    // find the key.
    ASSERT_TRUE(t.EraseKey("form", "TOP")); // in both sections
    // Removes the lines from the header up to the next header. The "# about the next section"
    // comment stands above that header and so stays.
    ASSERT_TRUE(t.EraseSection("OTHER TOOL"));
    EXPECT_FALSE(t.KeyExists("Form", "Top"));
    EXPECT_EQ(t.Text(), "\xEF\xBB\xBF; KolmEditor settings\r\n"
                        "orphan=before any section\r\n"
                        "\r\n"
                        "[Form]\r\n"
                        "  ; indented comment\r\n"
                        "Left=20\r\n"
                        "Height=500\r\n"
                        "\r\n"
                        "# about the next section\r\n"
                        "[form]\r\n"
                        "Width=704\r\n"
                        "\r\n"
                        "[Display]\r\n"
                        "QuoteStr=>>\r\n");
}

TEST(IniText, NamesThatWouldChangeTheFileAreRefused) {
    const std::string file = "[S]\nK=v\n";
    struct Case {
        const char* name;
        std::string section, key;
    };
    // Each name would read back as something else once written: "a=b" blurs where the key ends,
    // "a\n[b" would start a new line, and ";k" would turn the entry into a comment. The NUL row
    // passes its length of 3 because a plain literal would stop at the NUL.
    const Case cases[] = {
        {"key with '='", "S", "a=b"},
        {"key with LF", "S", "a\nb"},
        {"key with CR", "S", "a\rb"},
        {"key with NUL", "S", std::string("a\0b", 3)},
        {"empty key", "S", ""},
        {"key with blank end", "S", "a "},
        {"key like a section", "S", "[T]"},
        {"key like a comment", "S", ";k"},
        {"key not UTF-8", "S", "\xff"},
        {"section with ']'", "a]b", "K"},
        {"section with LF", "a\n[b", "K"},
        {"empty section", "", "K"},
        {"section with blank end", " S", "K"},
    };
    for (const Case& c : cases) {
        TIniText t(file);
        EXPECT_FALSE(t.WriteString(c.section, c.key, "x")) << c.name;
        // Erasing applies the same name rules as writing, so false here means the name was
        // refused.
        EXPECT_FALSE(t.EraseKey(c.section, c.key)) << c.name;
        EXPECT_EQ(t.Text(), file) << c.name;
    }
    TIniText t(file);
    EXPECT_FALSE(t.EraseSection("a]b"));
    EXPECT_EQ(t.Text(), file);
}

TEST(IniText, EscapedValuesStayOnOneLineAndReadBackTheSame) {
    struct Case {
        const char* name;
        std::string value, stored;
    };
    // A value is stored as it is unless that would lose something; then it starts with the marker
    // \: and uses backslash escapes. So "C:\dir\n.txt" stays plain, while " a b " becomes \:\sa
    // b\s, with the outer blanks escaped and the inner one kept. A value that itself begins with
    // the marker must be escaped too, or it would be decoded on reading. Bytes that are not valid
    // UTF-8 are written one by one as \xHH.
    const Case cases[] = {
        {"plain path", "C:\\dir\\n.txt", "C:\\dir\\n.txt"},
        {"Japanese", "日本語", "日本語"},
        {"empty", "", ""},
        {"inner blanks", "a  b\tc", "a  b\tc"},
        {"line break", "a\r\nb", "\\:a\\r\\nb"},
        {"forged key", "x\n[Basic]\nFoldLine=0", "\\:x\\n[Basic]\\nFoldLine=0"},
        {"blank ends", " a b ", "\\:\\sa b\\s"},
        {"only a space", " ", "\\:\\s"},
        {"tab at the end", "a\t", "\\:a\\t"},
        {"starts with the marker", "\\:n", "\\:\\\\:n"},
        {"not UTF-8", "\xff/a\xe3\x81", "\\:\\xFF/a\\xE3\\x81"},
        {"NUL", std::string("a\0b", 3), "\\:a\\0b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TIniText::EscapeValue(c.value), c.stored) << c.name;
        TIniText t("[S]\nBefore=1\n");
        ASSERT_TRUE(t.WriteString("S", "K", c.value)) << c.name;
        const std::string text = t.Text();
        EXPECT_EQ(text, "[S]\nBefore=1\nK=" + c.stored + "\n") << c.name;
        const TIniText back(text);
        EXPECT_EQ(back.Value("S", "K"), c.value) << c.name;
        // Guards against a value that adds lines of its own: the "forged key" row holds a [Basic]
        // header and a FoldLine entry, yet the section must list two keys and no Basic section may
        // appear.
        EXPECT_EQ(back.ReadSection("S"), (std::vector<std::string>{"Before", "K"})) << c.name;
        EXPECT_FALSE(back.SectionExists("Basic")) << c.name;
    }
    // Hand-edited oddities after the marker are kept as they stand.
    EXPECT_EQ(TIniText::UnescapeValue("\\:a\\q"), "a\\q");
    // A lone backslash at the end has nothing to escape, so it is kept.
    EXPECT_EQ(TIniText::UnescapeValue("\\:a\\"), "a\\");
    // \x takes two hex digits; with one digit it stays literal, while the next check decodes 41
    // and 4a to 'A' and 'J', so lower-case digits count too.
    EXPECT_EQ(TIniText::UnescapeValue("\\:\\x4"), "\\x4");
    EXPECT_EQ(TIniText::UnescapeValue("\\:\\x41\\x4a"), "AJ");
    // Without the marker the two characters \n are ordinary text, which keeps hand-written Windows
    // paths readable.
    EXPECT_EQ(TIniText::UnescapeValue("no\\nmarker"), "no\\nmarker");
}

TEST(IniText, FileBytesOfEveryKind) {
    TIniText::TLoad status{};
    // These bytes are not valid UTF-8, so the file is taken as code page 932 and converted as a
    // whole on loading. From then on the object holds UTF-8, as the IsUtf8 check confirms.
    const TIniText legacy = TIniText::FromFileBytes(
        "[Basic]\r\nBanHead=" + Sjis("、。ー") + "\r\nFolder=C:\\\x95\x5c\r\n", &status);
    EXPECT_EQ(status, TIniText::TLoad::Ok);
    EXPECT_EQ(legacy.ReadString("basic", "banhead", ""), "、。ー");
    EXPECT_EQ(legacy.ReadCp932("basic", "banhead", ""), Sjis("、。ー"));
    EXPECT_EQ(legacy.ReadString("basic", "Folder", ""), "C:\\表"); // 0x5C as a trail byte stays in 表
    EXPECT_TRUE(TIniText::IsUtf8(legacy.Text()));

    // Cut off inside the last character: still UTF-8, not a code page 932 file.
    const TIniText cut = TIniText::FromFileBytes("[S]\nA=日本\nB=語\xe6\x9c", &status);
    EXPECT_EQ(status, TIniText::TLoad::Ok);
    EXPECT_EQ(cut.ReadString("S", "A", ""), "日本");
    // The incomplete pair E6 9C becomes one U+FFFD, and the characters before it are unharmed.
    EXPECT_EQ(cut.ReadString("S", "B", ""), "語\uFFFD");

    // The mark must not hide the header that follows it directly, and it stays in the text so that
    // a save writes it back.
    const TIniText bom = TIniText::FromFileBytes("\xEF\xBB\xBF[S]\nA=1\n", &status);
    EXPECT_EQ(bom.ReadInteger("S", "A", 0), 1);
    EXPECT_EQ(bom.Text(), "\xEF\xBB\xBF[S]\nA=1\n");

    // The length 9 covers the eight bytes of settings text and the NUL after them, so a single NUL
    // is enough for Binary. The readable part before it is not used either.
    const TIniText binary = TIniText::FromFileBytes(std::string("[S]\nA=1\n\0\x01\x02", 9), &status);
    EXPECT_EQ(status, TIniText::TLoad::Binary);
    EXPECT_FALSE(binary.KeyExists("S", "A"));

    // One byte above the limit is the smallest size that must be refused.
    TIniText::FromFileBytes(std::string(TIniText::kMaxFileSize + 1, 'a'), &status);
    EXPECT_EQ(status, TIniText::TLoad::TooLarge);
}

// Random files and random values: the text of an untouched file comes back unchanged, a write reads
// back exactly, every other key keeps its value, and the text stays UTF-8 after a save and reload.
TEST(IniText, RandomEditsChangeOnlyTheirKey) {
    // The fixed seed gives the same sequence on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(20240611);
    // Mostly odd lines on purpose: an unclosed header, text behind a header, an empty key, values
    // with escapes but no marker or with one. "[A]" is listed twice to make repeated sections more
    // frequent.
    const std::vector<std::string> fragments = {
        "[A]",        "[b]",   "[ a ]",        "[c]x",   "k=v",
        "K = w",      "x=",    "=y",           "; c",    "#k=z",
        "junk",       "",      "[unclosed",    "k2=é",   " k3 =  spaced  ",
        "k4=\\:q\\n", "k=dup", "\tk5\t=\t\\x", "k6=a=b", "[A]"};
    // "A" and "a" name the same section, as "k" and "K" name the same key. "New" and "fresh" occur
    // in no fragment, so writes also have to create sections and keys.
    const std::vector<std::string> sections = {"A", "a", "b", "c", "New"};
    const std::vector<std::string> keys = {"k", "K", "x", "k2", "k3", "k4", "k5", "k6", "fresh"};
    // Line breaks, NUL, lone non-UTF-8 bytes, blanks and the marker's own characters make many of
    // the random values need escaping.
    const std::string alphabet[] = {"a",    " ",    "\t", "\r", "\n", std::string(1, '\0'),
                                    "\\",   ":",    "[",  "]",  "=",  "é",
                                    "\xff", "\xe3", "語", ";",  "x"};
    const auto pick = [&](const auto& v) { return v[rng() % std::size(v)]; };

    for (int round = 0; round < 300; ++round) {
        std::string file;
        const int lines = static_cast<int>(rng() % 12);
        for (int i = 0; i < lines; ++i)
            file += pick(fragments) + (rng() % 3 == 0 ? "\r\n" : "\n");
        if (rng() % 2 && !file.empty()) file.pop_back(); // no line end at the very end (or a lone CR)
        TIniText t(file);
        ASSERT_EQ(t.Text(), file) << round;

        // The edits pile up on one object, so later ones work on text that earlier ones have
        // already changed.
        for (int edit = 0; edit < 6; ++edit) {
            // Snapshot of each known name before the edit, with nullopt for a missing key.
            // Lower-casing merges the 5 sections and 9 keys into 4 times 8 entries; without it the
            // edited key would also appear under its other spelling and be checked as if
            // untouched.
            std::map<std::pair<std::string, std::string>, std::optional<std::string>> before;
            for (const auto& s : sections)
                for (const auto& k : keys)
                    before[{Lower(s), Lower(k)}] = t.Value(s, k);

            const std::string s = pick(sections), k = pick(keys);
            const bool erase = rng() % 5 == 0;
            std::string v;
            for (int n = static_cast<int>(rng() % 8); n > 0; --n)
                v += pick(alphabet);
            // EraseKey has to return true even when the key is absent, which happens often here:
            // its result tells whether the names were acceptable, not whether a line was removed.
            ASSERT_TRUE(erase ? t.EraseKey(s, k) : t.WriteString(s, k, v));

            // Compares what a reload yields, not the edited object, so memory and text cannot
            // drift apart unnoticed.
            const TIniText reloaded(t.Text());
            ASSERT_TRUE(TIniText::IsUtf8(t.Text())) << round;
            for (const auto& [name, old] : before) {
                const auto now = reloaded.Value(name.first, name.second);
                if (name == std::pair(Lower(s), Lower(k)))
                    ASSERT_EQ(now, erase ? std::nullopt : std::optional(v)) << round << " " << s << "/" << k;
                else
                    ASSERT_EQ(now, old) << round << " " << name.first << "/" << name.second;
            }
        }
    }
}

} // namespace
} // namespace kolm
