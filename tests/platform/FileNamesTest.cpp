// File names as bytes: how each is shown, absolute paths without the file system, and dropped URLs.
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <unistd.h>

namespace kolm {
namespace {

TEST(FileNames, EachPartIsShownInTheEncodingItReadsIn) {
    struct Case {
        const char* name;
        QByteArray path;
        QString shown;
    };
    // The second row mixes encodings: its folder bytes are UTF-8 and its file name bytes
    // Shift_JIS, so one choice for the whole path would garble one of them. In the Latin-1 row
    // 0xE9 could lead a two-byte character, but '.' is no trail byte, so that one byte becomes
    // U+FFFD and the dot survives.
    const Case cases[] = {
        {"UTF-8", "/home/u/日本語.txt", QStringLiteral("/home/u/日本語.txt")},
        {"Shift_JIS name in a UTF-8 folder", "/home/日本/\x93\xfa\x96\x7b.txt",
         QStringLiteral("/home/日本/日本.txt")},
        {"half-width katakana", "/t/\xb6\xc0\xb6\xc5", QStringLiteral("/t/ｶﾀｶﾅ")},
        {"Latin-1", "/t/caf\xe9.txt", QStringLiteral("/t/caf\uFFFD.txt")},
        {"a lone lead byte", "/t/x\x93", QStringLiteral("/t/x\uFFFD")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayFileName(c.path), c.shown) << c.name;
}

TEST(FileNames, AbsoluteNamesAreCleanedByteForByte) {
    char* cwd = ::getcwd(nullptr, 0);
    const QByteArray here(cwd);
    // With a null buffer getcwd allocates the result by malloc, so it has to go back through free.
    std::free(cwd);
    EXPECT_EQ(AbsoluteFileName("/a//b/./c/../caf\xe9.txt"), QByteArray("/a/b/caf\xe9.txt"));
    EXPECT_EQ(AbsoluteFileName("/../x"), QByteArray("/x"));
    // A relative name is joined to the working folder, which also puts the leading '-' behind a
    // slash.
    EXPECT_EQ(AbsoluteFileName("-reverse"), AbsoluteFileName(here + "/-reverse"));
    EXPECT_EQ(FolderOfFileName("/a/b.txt"), QByteArray("/a"));
    EXPECT_EQ(FolderOfFileName("/b.txt"), QByteArray("/"));
}

TEST(FileNames, ADroppedUrlGivesItsBytesBack) {
    // %E9 decodes to a lone byte that is not UTF-8, so a detour through QString would lose it.
    EXPECT_EQ(LocalFileBytes(QUrl(QStringLiteral("file:///t/caf%E9%20x.txt"))),
              QByteArray("/t/caf\xe9 x.txt"));
    EXPECT_EQ(LocalFileBytes(QUrl::fromLocalFile(QStringLiteral("/t/日本 #1.txt"))),
              QByteArray("/t/日本 #1.txt"));
    EXPECT_EQ(LocalFileBytes(QUrl(QStringLiteral("https://example.org/a.txt"))), QByteArray());
}

} // namespace
} // namespace kolm
