// Files in UTF-8 and in the code page: what each kind of file opens as, and that opening, editing
// and saving give the file's bytes back where nothing was edited.
#include "DocFixture.h"

#include <editor/core/EncodedFile.h>

#include <TempFolder.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

using kolm::TEncoding;
using kolm::TEncodingChoice;
using kolm::TFileEncoding;
using kolm::TREDaruCore;
using kolm::test::Describe;
using kolm::test::Sjis;

using kolm::test::ReadAll;
using kolm::test::WriteAll;

namespace {

namespace fs = std::filesystem;

// Each test's own folder.
struct TTempDir : kolm::test::TTempDir {
    TTempDir() : kolm::test::TTempDir("kolm-encoded") {}
};

std::string Hex(std::string_view s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

TEST(EncodedFile, WhatEachFileOpensAs) {
    enum Kind { Cp932, Utf8, Utf8Bom, ReadOnly };
    struct Case {
        const char* name;
        std::string bytes;
        Kind kind;
        std::string rows;        // the document after the load
        char32_t first = 0;      // the first character the code page cannot hold
        int line = 0;            // and its line
        std::size_t leftOut = 0; // how many there are
    };
    const Case cases[] = {
        {"empty", "", Cp932, ""},
        {"ASCII", "plain\r\ntext", Cp932, "plain\r|text"},
        {"Japanese UTF-8", "日本語\nです", Utf8, Sjis("日本語\r|です")},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "かな\r\n",
         Utf8Bom, Sjis("かな\r|")},
        {"byte order mark and ASCII",
         "\xEF\xBB\xBF"
         "abc",
         Utf8Bom, "abc"},
        {"wave dash", "一\r\n二\r\nさん〜です〜", ReadOnly, "一\r|二\r|さん〜です〜", U'\u301C', 3, 2},
        {"emoji",
         "\xEF\xBB\xBF"
         "ok 😀\n",
         ReadOnly, "ok 😀\r|", U'\U0001F600', 1, 1},
        {"invalid UTF-8", "日本\xFF", Cp932, "日本\xFF"},
        {"code page text", Sjis("日本語\r\n"), Cp932, Sjis("日本語\r|")},
        {"code page text that is valid UTF-8", "\xC3\xBD", ReadOnly, "\xC3\xBD", U'\u00FD', 1, 1},
        {"code page kana that is valid UTF-8", "\xE3\x81\x82", Utf8, Sjis("あ")},
    };
    TTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path / "f.txt";
        WriteAll(file, c.bytes);
        TREDaruCore ed;
        const kolm::TLoadedFile r = kolm::LoadEncodedFile(ed, file.string(), 0);
        EXPECT_EQ(r.Encoding.Encoding, c.kind == Cp932 ? TEncoding::Cp932 : TEncoding::Utf8);
        EXPECT_EQ(r.Encoding.Bom,
                  c.kind == Utf8Bom || (c.kind == ReadOnly && c.bytes.starts_with("\xEF\xBB\xBF")));
        EXPECT_EQ(r.Encoding.Unconverted, c.kind == ReadOnly);
        EXPECT_EQ(Hex(Describe(ed)), Hex(c.rows));
        EXPECT_EQ(uint32_t(r.FirstLeftOut), uint32_t(c.first));
        EXPECT_EQ(r.FirstLeftOutLine, c.line);
        EXPECT_EQ(r.LeftOut, c.leftOut);

        // The same from memory.
        TREDaruCore mem;
        EXPECT_EQ(kolm::LoadEncodedBytes(mem, c.bytes, 0).Encoding, r.Encoding);
        EXPECT_EQ(Describe(mem), Describe(ed));

        // Saved as it was opened, untouched: the same bytes (line ends here are one kind per file).
        const kolm::TEncodedText saved = kolm::EncodeDocument(ed, 0, r.Encoding, r.Encoding);
        EXPECT_EQ(Hex(saved.Bytes), Hex(c.bytes));
        EXPECT_EQ(saved.LeftOut, 0u);
    }
}

TEST(EncodedFile, EditedUtf8SavesAsUtf8) {
    TTempDir dir;
    const fs::path file = dir.path / "u.txt";
    WriteAll(file, "\xEF\xBB\xBF"
                   "日本\r\n語\r\n");
    TREDaruCore ed;
    const kolm::TLoadedFile r = kolm::LoadEncodedFile(ed, file.string(), kolm::lfFold);
    ed.SetCaretPos({0, 1});
    ed.InsertText(Sjis("「①」"));
    const kolm::TEncodedText saved = kolm::EncodeDocument(ed, 0, r.Encoding, r.Encoding);
    kolm::WriteWholeFile(file.string(), saved.Bytes);
    EXPECT_EQ(ReadAll(file), "\xEF\xBB\xBF"
                             "日本\r\n「①」語\r\n");

    // A lone lead byte (typed by its code) is no character: left out of UTF-8, and counted.
    ed.SetCaretPos({4, 0});
    ed.InsertText("\x81");
    const kolm::TEncodedText bad = kolm::EncodeDocument(ed, 0, r.Encoding, r.Encoding);
    EXPECT_EQ(bad.Bytes, "\xEF\xBB\xBF"
                         "日本\r\n「①」語\r\n");
    EXPECT_EQ(bad.LeftOut, 1u);
}

TEST(EncodedFile, SavesInTheOtherEncoding) {
    TREDaruCore ed;
    const kolm::TLoadedFile sj = kolm::LoadEncodedBytes(ed, Sjis("表\r\nｶﾅ\r\n"), 0);
    const TFileEncoding utf8{TEncoding::Utf8, false, false};
    EXPECT_EQ(kolm::EncodeDocument(ed, 0, sj.Encoding, utf8).Bytes, "表\r\nｶﾅ\r\n");
    EXPECT_EQ(kolm::EncodeDocument(ed, 0, sj.Encoding, {TEncoding::Utf8, true, false}).Bytes, "\xEF\xBB\xBF"
                                                                                              "表\r\nｶﾅ\r\n");

    // A file kept unconverted goes to the code page without what the code page cannot hold.
    const kolm::TLoadedFile u = kolm::LoadEncodedBytes(ed, "〜a😀\n～\n", 0);
    ASSERT_TRUE(u.Encoding.Unconverted);
    const kolm::TEncodedText cp = kolm::EncodeDocument(ed, 0, u.Encoding, TFileEncoding{});
    EXPECT_EQ(cp.Bytes, Sjis("a\n～\n"));
    EXPECT_EQ(cp.LeftOut, 2u);
    EXPECT_EQ(kolm::EncodeDocument(ed, 0, u.Encoding, u.Encoding).Bytes, "〜a😀\n～\n");
}

TEST(EncodedFile, ChosenEncoding) {
    TTempDir dir;
    const fs::path file = dir.path / "c.txt";
    WriteAll(file, "日本");
    TREDaruCore ed;
    EXPECT_EQ(kolm::LoadEncodedFile(ed, file.string(), 0, TEncodingChoice::Cp932).Encoding, TFileEncoding{});
    EXPECT_EQ(Describe(ed), "日本");
    EXPECT_EQ(kolm::LoadEncodedFile(ed, file.string(), 0, TEncodingChoice::Utf8).Encoding.Encoding,
              TEncoding::Utf8);
    EXPECT_EQ(Describe(ed), Sjis("日本"));
    // ASCII taken as UTF-8 is UTF-8.
    EXPECT_EQ(kolm::LoadEncodedBytes(ed, "abc", 0, TEncodingChoice::Utf8).Encoding.Encoding, TEncoding::Utf8);

    // Bytes that are not UTF-8 are refused before the document changes.
    WriteAll(file, Sjis("表"));
    ed.SetText("keep");
    EXPECT_THROW(kolm::LoadEncodedFile(ed, file.string(), 0, TEncodingChoice::Utf8), std::runtime_error);
    EXPECT_THROW(kolm::LoadEncodedBytes(ed, Sjis("表"), 0, TEncodingChoice::Utf8), std::runtime_error);
    EXPECT_EQ(Describe(ed), "keep");
    EXPECT_THROW(kolm::LoadEncodedFile(ed, (dir.path / "missing").string(), 0), std::system_error);
    EXPECT_EQ(Describe(ed), "keep");
}

// Files of several read blocks: the check stops at the first byte that is not UTF-8 wherever it
// is, and a sequence cut by a block edge is still one character.
TEST(EncodedFile, LargeFilesAcrossReadBlocks) {
    TTempDir dir;
    const fs::path file = dir.path / "big.txt";
    std::string text;
    while (text.size() < (std::size_t(3) << 20))
        text += "あいう、えお。abc\r\n";
    for (const std::size_t at : {std::size_t(1) << 20, (std::size_t(2) << 20) + 1}) {
        SCOPED_TRACE(at);
        std::string bytes = text;
        TREDaruCore ed;
        WriteAll(file, bytes);
        kolm::TLoadedFile r = kolm::LoadEncodedFile(ed, file.string(), 0);
        EXPECT_EQ(r.Encoding, (TFileEncoding{TEncoding::Utf8, false, false}));
        EXPECT_EQ(kolm::EncodeDocument(ed, 0, r.Encoding, r.Encoding).Bytes, bytes);

        bytes[at] = '\xFF'; // no longer UTF-8: the file as it is
        WriteAll(file, bytes);
        r = kolm::LoadEncodedFile(ed, file.string(), 0);
        EXPECT_EQ(r.Encoding, TFileEncoding{});
        EXPECT_EQ(ed.SaveToBytes(0), bytes);
    }
}

// Random text of characters the code page holds, with kinds of line ends and a mark or none:
// open, fold, save gives the bytes back; any inserted code page text comes out as its UTF-8.
TEST(EncodedFile, RandomUtf8RoundTrips) {
    const char* const pieces[] = {"日本", "語", "、",           "。",  "「",   "」",   "ｱ",  "ﾟ",
                                  "①",    "Ⅹ",  "～",           "∥",   "abc ", "word", "\t", " ",
                                  "　",   "纊", "\xEE\x80\x80", "\x01"};
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::mt19937 rng(8);
    for (int round = 0; round < 300; ++round) {
        const char* end = ends[rng() % 3];
        std::string text = rng() % 2 ? "\xEF\xBB\xBF" : "";
        text += "仮";
        const int n = int(rng() % 200);
        for (int i = 0; i < n; ++i)
            text += rng() % 8 == 0 ? end : pieces[rng() % std::size(pieces)];
        SCOPED_TRACE(Hex(text));
        TREDaruCore ed;
        ed.SetDefWrapPos(int(8 + rng() % 20));
        ed.SetOptions(kolm::aoWordWrap | kolm::aoJpnBanBreak);
        const kolm::TLoadedFile r = kolm::LoadEncodedBytes(ed, text, kolm::lfFold);
        ASSERT_EQ(r.Encoding.Encoding, TEncoding::Utf8);
        ASSERT_FALSE(r.Encoding.Unconverted);
        ASSERT_EQ(Hex(kolm::EncodeDocument(ed, 0, r.Encoding, r.Encoding).Bytes), Hex(text));
    }
}

// Any bytes (one kind of line end, as a save writes one): whatever they open as, saving them in
// the encoding they opened as gives every byte back, and nothing is counted as left out.
TEST(EncodedFile, AnyBytesSaveBackAsTheyWere) {
    const std::string_view good[] = {"日本", "ｱ", "a", "\t", std::string_view("\0", 1), "\n", "\xEF\xBB\xBF"};
    const std::string_view lacking[] = {"〜", "😀"};
    const std::string_view bad[] = {"\xE3\x81", "\x81", "\xFF", "\x80", "\x93\xfa", "\xED\xA0\x80", "\xC0\xAF",
                                    "\xF4\x90\x80\x80"};
    std::mt19937 rng(19);
    int kinds[3] = {};
    for (int round = 0; round < 3000; ++round) {
        // Some texts only of characters the code page holds, some with ones it lacks, some with
        // anything.
        const unsigned mix = rng() % 3;
        std::string text;
        const int n = int(rng() % 30);
        for (int i = 0; i < n; ++i) {
            const unsigned r = rng() % 20;
            if (mix >= 1 && r == 0)
                text += lacking[rng() % std::size(lacking)];
            else if (mix == 2 && r == 1)
                text += bad[rng() % std::size(bad)];
            else if (mix == 2 && r == 2)
                text += char(rng() % 256);
            else
                text += good[rng() % std::size(good)];
        }
        for (char& c : text)
            if (c == '\r') c = 'r'; // LF is the one line end
        SCOPED_TRACE(Hex(text));
        TREDaruCore ed;
        ed.SetDefWrapPos(int(4 + rng() % 10));
        const kolm::TLoadedFile r = kolm::LoadEncodedBytes(ed, text, kolm::lfFold);
        ++kinds[r.Encoding.Encoding == TEncoding::Cp932 ? 0 : r.Encoding.Unconverted ? 2 : 1];
        const kolm::TEncodedText saved = kolm::EncodeDocument(ed, 0, r.Encoding, r.Encoding);
        ASSERT_EQ(Hex(saved.Bytes), Hex(text));
        ASSERT_EQ(saved.LeftOut, 0u);
    }
    // All three kinds came up.
    EXPECT_GT(kinds[0], 300);
    EXPECT_GT(kinds[1], 300);
    EXPECT_GT(kinds[2], 300);
}

} // namespace
