// UTF-8 files in the window: what each kind of file opens as (caption, panel, read-only and its
// message), saving back in the file's encoding, the save of text the code page cannot hold under
// another name, and the copy in the other encoding.
#include "WindowFixture.h"

#include <DocFixture.h>

#include <QAction>

using namespace kolm;
using namespace kolm::window;
using namespace kolm::window::test;
using kolm::test::Sjis;

namespace {

class EncodingsTest : public WindowFixture {
protected:
    QString MakeFile(const QString& name, const std::string& bytes) {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }
};

TEST_F(EncodingsTest, WhatEachFileOpensAs) {
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
        bool readOnly;
        std::string rows;
    };
    const Case cases[] = {
        {"ASCII", "plain\r\n", false, false, "plain\r|"},
        {"Japanese UTF-8", "日本語\r\n", true, false, Sjis("日本語\r|")},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "かな",
         true, false, Sjis("かな")},
        {"wave dash", "一\r\n二〜😀\r\n", true, true, "一\r|二〜😀\r|"},
        {"invalid UTF-8", "日本\xFF", false, false, "日本\xFF"},
        {"code page text", Sjis("日本語"), false, false, Sjis("日本語")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = MakeFile(QStringLiteral("f%2.txt"), c.bytes); // no placeholder for the message
        TFormMain& f = Make({file});
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(f.FileEncoding().Encoding, c.utf8 ? TEncoding::Utf8 : TEncoding::Cp932);
        EXPECT_EQ(f.FileEncoding().Unconverted, c.readOnly);
        EXPECT_EQ(f.Editor().ReadOnly(), c.readOnly);
        EXPECT_EQ(f.Panels().Text(5), c.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift_JIS"));
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("KolmEditor - ") + file + (c.utf8 ? QStringLiteral(" [UTF-8]") : QString()));
        EXPECT_EQ(Act("FileFormatSave1")->isEnabled(), !c.readOnly);
        if (c.readOnly) {
            ASSERT_EQ(Dialogs->Messages.size(), 1u);
            EXPECT_EQ(
                Dialogs->Messages[0],
                file + QStringLiteral(" は Shift_JIS で表せない文字を含むため、読み取り専用で開きました。\n"
                                      "2 行目の「〜」(U+301C) など 2 文字"));
            EXPECT_EQ(Dialogs->Beeps, 1);
        } else {
            EXPECT_TRUE(Dialogs->Messages.empty());
        }
        // Saved untouched, the same bytes.
        if (!c.readOnly) {
            ASSERT_TRUE(f.FileSave1Execute());
            EXPECT_EQ(ReadBytes(file), c.bytes);
        }
    }
}

// Opened, typed into and saved: UTF-8 again, with the mark, and the typed text in UTF-8.
TEST_F(EncodingsTest, TypedTextSavesAsUtf8) {
    const QString file = MakeFile(QStringLiteral("u.txt"), "\xEF\xBB\xBF"
                                                           "一行目\r\n二行目\r\n");
    TFormMain& f = Make({file});
    f.Core().SetCaretPos({0, 1});
    Type(Sjis("「①」"));
    Trigger("FileSave1");
    EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF"
                               "一行目\r\n「①」二行目\r\n");
    EXPECT_FALSE(f.Editor().Edited());

    // The formatted save writes UTF-8 too, and the window shows that file as UTF-8.
    Dialogs->SaveNames.push_back(Path(QStringLiteral("formatted.txt")));
    Trigger("FileFormatSave1");
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("formatted.txt"))), "\xEF\xBB\xBF"
                                                                "一行目\r\n「①」二行目\r\n\r\n");
    EXPECT_EQ(f.FileEncoding(), (TFileEncoding{TEncoding::Utf8, true, false}));

    // A byte that is no character (typed by its code) is left out only after a question.
    f.Core().SetCaretPos({6, 0});
    Type("\x81");
    Dialogs->YesNo = false;
    EXPECT_FALSE(f.FileSave1Execute());
    ASSERT_EQ(Dialogs->Questions.size(), 1u);
    EXPECT_EQ(Dialogs->Questions[0],
              QStringLiteral("UTF-8 で表せない文字が 1 文字あります。それらを省いて保存しますか？"));
    EXPECT_TRUE(f.Editor().Edited());
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("formatted.txt"))), "\xEF\xBB\xBF"
                                                                "一行目\r\n「①」二行目\r\n\r\n");
}

// Text the code page cannot hold is never written over its file: a save goes to another name, in
// the code page, after a question that says how many characters are left out; the window then
// edits that file.
TEST_F(EncodingsTest, UnconvertedTextSavesUnderAnotherNameInTheCodePage) {
    const std::string original = "波〜ダッシュ😀\n";
    const QString file = MakeFile(QStringLiteral("w.txt"), original);
    TFormMain& f = Make({file});
    ASSERT_TRUE(f.Editor().ReadOnly());

    // No name given: nothing happens.
    EXPECT_FALSE(f.FileSave1Execute());
    ASSERT_EQ(Dialogs->Requests.size(), 1u);
    EXPECT_TRUE(Dialogs->Questions.empty());

    // The question answered No: nothing written.
    const QString other = Path(QStringLiteral("sj.txt"));
    Dialogs->SaveNames.push_back(other);
    Dialogs->YesNo = false;
    Trigger("FileSave1");
    ASSERT_EQ(Dialogs->Questions.size(), 1u);
    EXPECT_EQ(Dialogs->Questions[0],
              QStringLiteral("Shift_JIS で表せない文字が 2 文字あります。それらを省いて保存しますか？"));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(f.FileName(), Bytes(file));

    Dialogs->SaveNames.push_back(other);
    Dialogs->YesNo = true;
    Trigger("FileSave1");
    EXPECT_EQ(ReadBytes(other), Sjis("波ダッシュ\n"));
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(f.FileName(), Bytes(other));
    EXPECT_EQ(f.FileEncoding(), TFileEncoding{});
    EXPECT_FALSE(f.Editor().ReadOnly());
    EXPECT_EQ(Rows(), Sjis("波ダッシュ\r|"));
    EXPECT_EQ(f.Panels().Text(5), QStringLiteral("Shift_JIS"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KolmEditor - ") + other);
    EXPECT_TRUE(Act("FileFormatSave1")->isEnabled());
}

TEST_F(EncodingsTest, ACopyInTheOtherEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string copy;
        QString title;
        int questions;
    };
    const Case cases[] = {
        {"code page to UTF-8", Sjis("表\r\nｶﾅ"), "表\r\nｶﾅ", QStringLiteral("UTF-8 で写しを保存"), 0},
        {"bytes that are no character", "A\x81", "A", QStringLiteral("UTF-8 で写しを保存"), 1},
        {"UTF-8 to the code page",
         "\xEF\xBB\xBF"
         "表\n",
         Sjis("表\n"), QStringLiteral("Shift_JIS で写しを保存"), 0},
        {"unconverted UTF-8", "〜表\n", Sjis("表\n"), QStringLiteral("Shift_JIS で写しを保存"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = MakeFile(QStringLiteral("doc.txt"), c.bytes);
        const QString copy = Path(QStringLiteral("copy.txt"));
        QFile::remove(copy);
        TFormMain& f = Make({file});
        const TFileEncoding before = f.FileEncoding();
        Dialogs->SaveNames.push_back(copy);
        Trigger("FileSaveOtherCode1");
        ASSERT_FALSE(Dialogs->Requests.empty());
        EXPECT_EQ(Dialogs->Requests.back().Title, c.title);
        EXPECT_EQ(int(Dialogs->Questions.size()), c.questions);
        EXPECT_EQ(ReadBytes(copy), c.copy);
        // The window keeps its file and encoding.
        EXPECT_EQ(f.FileName(), Bytes(file));
        EXPECT_EQ(f.FileEncoding(), before);
        EXPECT_EQ(ReadBytes(file), c.bytes);
    }
}

// The next file loaded sets the encoding again: read-only goes with the text that needed it.
TEST_F(EncodingsTest, ALoadSetsTheEncodingAgain) {
    const QString wave = MakeFile(QStringLiteral("w.txt"), "〜");
    const QString plain = MakeFile(QStringLiteral("p.txt"), Sjis("表"));
    TFormMain& f = Make({wave});
    ASSERT_TRUE(f.Editor().ReadOnly());
    f.LoadDocument(Bytes(plain));
    EXPECT_FALSE(f.Editor().ReadOnly());
    EXPECT_EQ(f.FileEncoding(), TFileEncoding{});
    EXPECT_EQ(f.Panels().Text(5), QStringLiteral("Shift_JIS"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KolmEditor - ") + plain);
    EXPECT_TRUE(Act("FileFormatSave1")->isEnabled());
}

} // namespace
