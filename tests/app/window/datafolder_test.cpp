// The data files of an installed program: found in share/kolmeditor beside its bin folder, wherever
// the whole was installed or unpacked, and beside the program first.
#include <app/window/HelpWindow.h>
#include <platform/DataFolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kolm;
using namespace kolm::window;

namespace {

// Creates the missing parent folders first, so a test can write into a data folder that does not
// exist yet. A failed assertion leaves only this helper, and the calling test runs on. The file is
// closed on return, so the text can be read back at once.
void WriteText(const QString& path, const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

class DataFolderTest : public ::testing::Test {
protected:
    // Must stay declared before the two paths, whose initializers use it.
    QTemporaryDir Root; // stands for "/" of an unpacked package
    QString Bin = Root.filePath(QStringLiteral("usr/bin"));
    QString Data = Root.filePath(QStringLiteral("usr/share/kolmeditor"));

    // Only the program folder is made here; the data folder appears with the first file written
    // into it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Bin)); }
};

TEST_F(DataFolderTest, FilesBesideTheProgramComeFirstThenTheInstalledDataFolder) {
    EXPECT_EQ(InstalledDataDir(Bin), Data);
    for (const char* name : {"Readme.txt", "english.dic", "E_to_J.dic", "J_to_E.dic"}) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        // Missing everywhere: reported under the name beside the program.
        EXPECT_EQ(FindDataFile(Bin, n), Bin + QLatin1Char('/') + n);
        // The copies are added from the lowest rank up, so each write has to change the answer;
        // with the one beside the program written first, the installed one would never be found.
        WriteText(Data + QLatin1Char('/') + n, "installed");
        EXPECT_EQ(FindDataFile(Bin, n), Data + QLatin1Char('/') + n);
        WriteText(Bin + QLatin1Char('/') + n, "beside");
        EXPECT_EQ(FindDataFile(Bin, n), Bin + QLatin1Char('/') + n);
    }
}

TEST_F(DataFolderTest, TheInstalledHelpBookIsReadAheadOfTheBuiltInOne) {
    const QStringList expected{Bin + QStringLiteral("/help"), Data + QStringLiteral("/help"),
                               QStringLiteral(":/help")};
    EXPECT_EQ(HelpSearchPaths(Bin).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
    // Tab-separated fields: context number 7, its page, its title.
    WriteText(Data + QStringLiteral("/help/topics.txt"), "7\tonly.html\tThe installed book\n");
    WriteText(Data + QStringLiteral("/help/only.html"), "<p>installed</p>");
    THelpWindow help(HelpSearchPaths(Bin));
    // One topic means the built-in book is not merged in.
    ASSERT_EQ(help.Topics().size(), 1u);
    EXPECT_EQ(help.Topics()[0].Title, QStringLiteral("The installed book"));
    EXPECT_TRUE(help.ShowContext(7));
    EXPECT_EQ(help.CurrentPage(), QStringLiteral("only.html"));
}

} // namespace
