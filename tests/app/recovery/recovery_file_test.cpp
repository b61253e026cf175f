// The recovery file's header: what is written reads back, and every damaged or hostile file is
// refused with a reason, never half read.
#include <app/recovery/RecoveryFile.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace kolm::recovery;

namespace {

// A record chosen to be hard to store. The name holds bytes outside ASCII, a blank, a percent sign
// and a line feed, each of which would break a plain one-line header entry.
TRecoveryRecord Sample() {
    TRecoveryRecord r;
    r.FileName = "/home/u/\x95\xb6\x8f\xcd dir/a%b\nc.txt";
    r.CaretParagraph = 3;
    r.CaretByte = 17;
    r.FoldMode = 2;
    r.Time = 1766280000;
    // All 256 byte values, NUL included, stand before and after a run of line ends. The text is
    // 256 + 4 + 256 = 516 bytes long and contains blank lines, so a reader must go by the size and
    // not search the text for an end.
    std::string text;
    for (int b = 0; b < 256; ++b)
        text.push_back(char(b));
    r.Text = text + "\r\n\n\n" + text;
    return r;
}

} // namespace

TEST(RecoveryFile, WhatIsWrittenReadsBack) {
    // An empty file name has to survive as well as the difficult one.
    for (const std::string& name : {std::string(), Sample().FileName}) {
        TRecoveryRecord r = Sample();
        r.FileName = name;
        std::string why;
        const auto back = ParseRecovery(RecoveryImage(r), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->FileName, r.FileName);
        // Sample never sets the encoding, so this is the record's default, written and read back.
        EXPECT_EQ(back->Encoding, "cp932");
        EXPECT_EQ(back->CaretParagraph, 3);
        EXPECT_EQ(back->CaretByte, 17);
        EXPECT_EQ(back->FoldMode, 2);
        EXPECT_EQ(back->Time, r.Time);
        EXPECT_EQ(back->Text, r.Text);
    }
}

TEST(RecoveryFile, EveryFileEncodingHasANameThatReadsBack) {
    using kolm::TEncoding;
    using kolm::TFileEncoding;
    // The default encoding and the four combinations of the two UTF-8 flags. Each must get a name
    // of its own, since two sharing one could not both read back equal.
    for (const TFileEncoding e : {TFileEncoding{}, TFileEncoding{TEncoding::Utf8, false, false},
                                  TFileEncoding{TEncoding::Utf8, true, false}, TFileEncoding{TEncoding::Utf8, false, true},
                                  TFileEncoding{TEncoding::Utf8, true, true}}) {
        TRecoveryRecord r = Sample();
        r.Encoding = EncodingName(e);
        std::string why;
        const auto back = ParseRecovery(RecoveryImage(r), why);
        ASSERT_TRUE(back) << r.Encoding << ": " << why;
        EXPECT_EQ(EncodingOfName(back->Encoding), e) << r.Encoding;
    }
    // A name that only resembles the real ones gives no encoding instead of a nearest match.
    EXPECT_FALSE(EncodingOfName("utf-8-unconverted-bom"));
}

TEST(RecoveryFile, PathsTravelAsPrintableBytesOnOneLine) {
    const std::string name = Sample().FileName;
    const std::string encoded = EncodePath(name);
    // The allowed set has no blank, line feed or byte above ASCII, so an encoded path cannot end
    // its header line early.
    EXPECT_EQ(
        encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/%"),
        std::string::npos);
    EXPECT_EQ(DecodePath(encoded), name);
    // Decoding is strict: a percent sign needs two hex digits after it, and bytes that the encoder
    // would have escaped are refused when they appear raw.
    for (const char* bad : {"%", "%4", "%zz", "a b", "a\nb", "\x95"})
        EXPECT_FALSE(DecodePath(bad)) << bad;
}

TEST(RecoveryFile, DamagedOrHostileFilesAreRefused) {
    const std::string good = RecoveryImage(Sample());
    const std::string header = RecoveryHeader(Sample());
    // The image is the header followed directly by the text, so cutting off the header's length
    // leaves the text.
    const std::string body = good.substr(header.size());
    // Changes the first match in the header and appends the untouched text, so each case has a
    // single fault. The check on the position catches a pattern that no longer occurs in the
    // header.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string h = header;
        const auto at = h.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return h.replace(at, from.size(), to) + body;
    };
    // The size line reads 516, so replacing "size 5" by "size 95" claims 9516 bytes. Dropping the
    // header's last byte removes the blank line that ends it. The second foldmode line would be
    // valid alone and is refused as a repeat. The last case fills kMaxHeader bytes without ever
    // ending the header.
    const struct {
        const char* name;
        std::string image;
    } cases[] = {
        {"empty", ""},
        {"no blank line after the header", header.substr(0, header.size() - 1)},
        {"another format", replaced("KolmEditor recovery 1", "KolmEditor recovery 2")},
        {"cut inside the text", good.substr(0, good.size() - 1)},
        {"bytes after the text", good + "x"},
        {"size larger than the file", replaced("size 5", "size 95")},
        {"size that overflows", replaced("size 5", "size 99999999999999999999")},
        {"negative size", replaced("size 5", "size -5")},
        {"size with a sign", replaced("size 5", "size +5")},
        {"a key twice", replaced("foldmode 2\n", "foldmode 2\nfoldmode 0\n")},
        {"a key missing", replaced("foldmode 2\n", "")},
        {"fold mode out of range", replaced("foldmode 2", "foldmode 3")},
        {"unknown encoding", replaced("encoding cp932", "encoding ebcdic")},
        {"caret without a byte", replaced("caret 3 17", "caret 3")},
        {"caret not a number", replaced("caret 3 17", "caret 3 x")},
        {"raw bytes in the file name", replaced("file ", "file \x95\xb6")},
        {"a nul in the file name", replaced("file ", "file %00")},
        {"a line without a value", replaced("time ", "time\n")},
        {"header without end", std::string("KolmEditor recovery 1\n") + std::string(kMaxHeader, 'a')},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by an earlier refusal cannot satisfy the check.
        std::string why;
        EXPECT_FALSE(ParseRecovery(c.image, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(RecoveryFile, RandomDamageNeverCrashesAndNeverChangesTheText) {
    const std::string good = RecoveryImage(Sample());
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 gen(19);
    for (int round = 0; round < 20000; ++round) {
        std::string image = good;
        const int edits = 1 + int(gen() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = gen() % image.size();
            switch (gen() % 3) {
            case 0:
                image[at] = char(gen());
                break;
            case 1:
                // Removes 1 to 8 bytes; erase stops at the end of the string when fewer are left.
                image.erase(at, 1 + gen() % 8);
                break;
            default:
                image.insert(at, 1, char(gen()));
                break;
            }
            // The next edit takes a remainder by the image's size, which must not be zero.
            if (image.empty()) image.push_back('x');
        }
        std::string why;
        // Whatever is accepted is exactly what its header says: the size matches the bytes after it.
        if (const auto r = ParseRecovery(image, why)) {
            // Compared with the damaged image and not with the good one: an overwritten text byte
            // may be accepted, but the text returned must be exactly the bytes at the image's end.
            EXPECT_EQ(image.substr(image.size() - r->Text.size()), r->Text);
        }
    }
}
