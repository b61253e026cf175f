// The recent-file history: order, limits, captions and clicks.
#include "WindowFixture.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

#include <sys/wait.h>
#include <unistd.h>

using namespace kolm;
using namespace kolm::window;
using namespace kolm::window::test;

namespace {

class HistoryTest : public WindowFixture {
protected:
    QString MakeFile(const QString& name) {
        WriteBytes(Path(name), name.toStdString() + "\r\n");
        return Path(name);
    }
    std::vector<std::string> StoredHistory() {
        const TIniText ini(Ini());
        std::vector<std::string> out;
        for (const std::string& k : ini.ReadSection("File"))
            out.push_back(k + "=" + ini.ReadString("File", k, ""));
        return out;
    }
};

TEST_F(HistoryTest, ALoadedFileMovesToTheTop) {
    const QString a = MakeFile("a.txt"), b = MakeFile("b.txt");
    TFormMain& f = Make({a});
    Dialogs->OpenNames = {b, a};
    f.FileCloseOpen1Execute();
    f.FileCloseOpen1Execute();
    EXPECT_EQ(f.History().Paths(), ByteNames({a, b}));
    const auto items = f.History().ItemActions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->text().startsWith(QStringLiteral("&0 ")));
    EXPECT_TRUE(items[1]->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_EQ(items[0]->statusTip(), a);
    EXPECT_EQ(StoredHistory(), (std::vector<std::string>{"History0=" + a.toStdString(), "History1=" + b.toStdString()}));
    // The items follow the File menu's last separator, which heads them.
    QMenu* file = f.Actions().Menu("mmnFile");
    QAction* sep = f.Actions().Item("smnFileSeparater");
    EXPECT_EQ(file->actions().indexOf(items[0]), file->actions().indexOf(sep) + 1);
    EXPECT_EQ(sep->text(), TFileHistory::HeadingText());
}

TEST_F(HistoryTest, AtMostTwentySixItemsWithTheirAccelerators) {
    std::string ini = "[Display]\nHistoryNum=100\n[File]\n";
    for (int i = 0; i < 30; ++i)
        ini += "History" + std::to_string(i) + "=/h/f" + std::to_string(i) + ".txt\n";
    WriteIni(ini);
    TFormMain& f = Make();
    const auto items = f.History().ItemActions();
    ASSERT_EQ(items.size(), 26);
    const std::string acc = TFileHistory::Accelerators;
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(items[i]->text(), QStringLiteral("&") + QChar(acc[std::size_t(i)]) +
                                        QStringLiteral(" /h/f%1.txt").arg(i));
    EXPECT_EQ(acc.size(), 26u);
    // Adding a file keeps at most what was shown; History26 is gone.
    const QString a = MakeFile("a.txt");
    f.LoadDocument(Bytes(a));
    EXPECT_EQ(f.History().Paths().size(), 26);
    EXPECT_EQ(f.History().Paths().value(0), a);
    EXPECT_EQ(StoredHistory().size(), 26u);
}

TEST_F(HistoryTest, TheListIsCutToHistoryNumAndZeroKeepsNothing) {
    struct Case {
        int historyNum;
        int kept;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{-4, 0}}) {
        SCOPED_TRACE(c.historyNum);
        WriteIni("[Display]\nHistoryNum=" + std::to_string(c.historyNum) +
                 "\n[File]\nHistory0=/x/1.txt\nHistory1=/x/2.txt\nHistory2=/x/3.txt\n");
        TFormMain& f = Make({MakeFile("new.txt")});
        EXPECT_EQ(f.History().Paths().size(), c.kept);
        EXPECT_EQ(StoredHistory().size(), std::size_t(c.kept));
        EXPECT_EQ(f.Actions().Item("smnFileSeparater")->text().isEmpty(), c.kept == 0);
    }
}

TEST_F(HistoryTest, TheNewDocumentIsNeverStored) {
    TFormMain& f = Make();
    EXPECT_TRUE(f.History().Paths().isEmpty());
    EXPECT_TRUE(StoredHistory().empty());
    Type("x");
    Dialogs->SaveNames = {Path("named.txt")};
    f.FileSaveAs1Execute();
    EXPECT_EQ(f.History().Paths(), ByteNames({Path("named.txt")}));
}

// Copies started together, each through its own settings object as separate programs are: no file
// is lost, and each copy's later file stands above its earlier one.
TEST_F(HistoryTest, CopiesAddingAtOnceLoseNoFile) {
    constexpr int kCopies = 12, kFilesEach = 2;
    WriteIni("[Display]\nHistoryNum=26\n");
    const std::string ini = IniPath().toStdString();
    const auto name = [](int copy, int n) { return QStringLiteral("/copy%1/file%2.txt").arg(copy).arg(n); };
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < kCopies; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            char byte;
            (void)!::read(go[0], &byte, 1); // all start when the pipe closes
            TSettingsFile settings(ini);
            bool ok = true;
            for (int n = 0; n < kFilesEach; ++n)
                ok = TFileHistory::StoreAdded(settings, name(c, n).toUtf8(), 26) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const TIniText stored(Ini());
    QStringList paths;
    for (const std::string& key : stored.ReadSection("File"))
        paths << QString::fromStdString(stored.ReadString("File", key, ""));
    EXPECT_EQ(paths.size(), kCopies * kFilesEach) << paths.join(u' ').toStdString();
    for (int c = 0; c < kCopies; ++c) {
        const qsizetype first = paths.indexOf(name(c, 0)), second = paths.indexOf(name(c, 1));
        EXPECT_GE(first, 0) << c;
        EXPECT_GE(second, 0) << c;
        EXPECT_LT(second, first) << c;
    }
}

TEST_F(HistoryTest, LongPathsAreShortenedInTheMiddle) {
    const QFontMetrics fm(QFont(QStringLiteral("IPAGothic"), 10));
    struct Case {
        const char* name;
        QString path;
        QString expectStart;
    };
    const QString deep = QStringLiteral("/home/writer/documents/novels/2024/chapter-one/drafts/final/本文.txt");
    const std::vector<Case> cases = {
        {"short path unchanged", QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/a.txt")},
        {"middle folders dropped", deep, QStringLiteral("/home/.../")},
        {"long file name cut at its end", QStringLiteral("/home/w/") + QString(80, QLatin1Char('x')) + QStringLiteral(".txt"),
         QStringLiteral(".../xxx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = TFileHistory::ElidePath(c.path, fm, 200);
        EXPECT_LE(fm.horizontalAdvance(shown), 200);
        EXPECT_TRUE(shown.startsWith(c.expectStart)) << shown.toStdString();
    }
    const QString shown = TFileHistory::ElidePath(deep, fm, 200);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/本文.txt")));
    EXPECT_TRUE(shown.contains(QStringLiteral("...")));
    // An ampersand in a path is shown, not taken for an accelerator.
    EXPECT_EQ(TFileHistory::Caption(1, QStringLiteral("/a&b.txt"), fm), QStringLiteral("&1 /a&&b.txt"));
}

TEST_F(HistoryTest, Clicks) {
    const QString a = MakeFile("a.txt"), b = MakeFile("b.txt");
    WriteIni("[File]\nHistory0=" + a.toStdString() + "\nHistory1=" + Path("gone.txt").toStdString() +
             "\nHistory2=" + b.toStdString() + "\n");
    TFormMain& f = Make({a});
    const auto items = f.History().ItemActions();
    ASSERT_EQ(items.size(), 3);
    items[0]->trigger(); // the file shown: nothing
    EXPECT_TRUE(Dialogs->Messages.empty());
    EXPECT_TRUE(Copies->Started.isEmpty());
    f.History().ItemActions()[1]->trigger();
    EXPECT_EQ(Dialogs->Messages, std::vector<QString>{QStringLiteral("ファイルが見つかりません。\n") + Path("gone.txt")});
    EXPECT_EQ(Dialogs->Beeps, 1);
    EXPECT_EQ(f.History().Paths().size(), 3); // the entry stays
    f.History().ItemActions()[2]->trigger(); // a window with text: another copy
    EXPECT_EQ(Copies->Started, ByteNames({b}));
}

} // namespace
