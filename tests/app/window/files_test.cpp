// File commands, the load steps and their failure paths, the close prompt, dropped files and
// resizing.
#include "WindowFixture.h"

#include <app/window/SaveFailure.h>
#include <insert/InsertCommands.h>
#include <platform/IniText.h>

#include <DocFixture.h>

#include <QAction>
#include <QKeyEvent>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>

using namespace kolm;
using namespace kolm::window;
using namespace kolm::window::test;
using kolm::test::Sjis;

namespace {

class FilesTest : public WindowFixture {
protected:
    QString MakeFile(const QString& name, const std::string& bytes) {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }
    // Nothing of a command may stay behind it: no hourglass, no update lock.
    void ExpectReleased() {
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(Form->Core().UpdateLocked());
    }
};

TEST_F(FilesTest, CommandLineFilesLoadInTurnAndEndAtTheFirstThatIsNoFile) {
    const QString a = MakeFile("a.txt", Sjis("日本語\r\nabc\r\n"));
    const QString b = MakeFile("b.txt", "second\r\n");
    TFormMain& f = Make({a, b, Path("missing.txt"), a});
    EXPECT_EQ(f.FileName(), b);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KolmEditor - ") + b);
    EXPECT_EQ(Rows(), "second\r|");
    EXPECT_EQ(f.History().Paths(), ByteNames({b, a}));
    EXPECT_EQ(Copies->Current, b);
    EXPECT_FALSE(f.Editor().Edited());
    EXPECT_EQ(f.Panels().Text(1), QString());
    EXPECT_EQ(f.Panels().Text(2), QStringLiteral("1行: 1桁"));
    EXPECT_EQ(f.Folder(), Dir.path());
    EXPECT_TRUE(f.Actions().Action("EditSelectAll1")->isEnabled());
    EXPECT_FALSE(f.Actions().Action("EditCut1")->isEnabled());
    ExpectReleased();
}

// Names that are not UTF-8: the window opens and saves exactly those bytes, keeps them through the
// history, drops and other copies, and shows them as well as they decode.
TEST_F(FilesTest, NamesThatAreNotUtf8OpenAndSaveUnderTheirOwnBytes) {
    struct Case {
        const char* name;
        QByteArray file;
        QString shown;
    };
    const QByteArray dir = Bytes(Dir.path());
    const std::vector<Case> cases = {
        {"Latin-1", "caf\xe9.txt", QStringLiteral("caf\uFFFD.txt")},
        {"Shift_JIS", "\x93\xfa\x96\x7b\x8c\xea.txt", QStringLiteral("日本語.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = dir + '/' + c.file;
        const QString lossy = QFile::decodeName(path); // what Qt's own decoding makes of it
        WriteBytes(lossy, "wrong file\r\n");
        { std::ofstream(path.constData(), std::ios::binary) << "text\r\n"; }
        TFormMain& f = MakeWithBytes({path});
        EXPECT_EQ(f.FileName(), path);
        EXPECT_EQ(Rows(), "text\r|");
        EXPECT_EQ(f.windowTitle(), QStringLiteral("KolmEditor - ") + Dir.path() + QLatin1Char('/') + c.shown);
        EXPECT_EQ(Copies->Current, path);
        Type("x");
        EXPECT_TRUE(f.FileSave1Execute());
        std::ifstream in(path.constData(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "xtext\r\n");
        EXPECT_EQ(ReadBytes(lossy), "wrong file\r\n");
        EXPECT_EQ(Dialogs->Messages, std::vector<QString>{});
        // The settings file stays UTF-8 and a later window reads the same bytes back.
        EXPECT_TRUE(TIniText::IsUtf8(Ini()));
        EXPECT_EQ(f.History().Paths().value(0), path);
        TFormMain& g = Make();
        EXPECT_EQ(g.History().Paths().value(0), path);
        EXPECT_EQ(g.History().ItemActions().value(0)->statusTip(), Dir.path() + QLatin1Char('/') + c.shown);
        // A history click and a drop load the file; with text in the window, the copy gets the bytes.
        g.History().ItemActions().value(0)->trigger();
        EXPECT_EQ(g.FileName(), path);
        EXPECT_EQ(Rows(), "xtext\r|");
        TFormMain& h = Make();
        h.DropUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/")))});
        EXPECT_EQ(h.FileName(), path);
        h.DropUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/")))});
        EXPECT_EQ(Copies->Started, QByteArrayList{path});
        EXPECT_EQ(Dialogs->Messages, std::vector<QString>{});
        ::unlink(path.constData()); // QTemporaryDir does not see names that are not UTF-8
    }
}

TEST_F(FilesTest, OpenFromAnEmptyWindowLoadsHereAndFromAFullOneStartsACopy) {
    const QString a = MakeFile("a.txt", "alpha\r\n");
    const QString b = MakeFile("b.txt", "beta\r\n");
    TFormMain& f = Make();
    Dialogs->OpenNames = {a, b};
    f.FileOpen1Execute();
    EXPECT_EQ(f.FileName(), a);
    EXPECT_TRUE(Copies->Started.isEmpty());
    f.FileOpen1Execute();
    EXPECT_EQ(Copies->Started, ByteNames({b}));
    EXPECT_EQ(f.FileName(), a);
    EXPECT_EQ(Rows(), "alpha\r|");
    EXPECT_EQ(Dialogs->Requests.back().Folder, Dir.path());
    EXPECT_TRUE(Dialogs->Requests.back().Filter.startsWith(QStringLiteral("テキストファイル(*.txt) (*.txt);;")));
    ExpectReleased();
}

TEST_F(FilesTest, OpeningAFileAnotherCopyShows) {
    const QString a = MakeFile("a.txt", "alpha\r\n");
    const QString b = MakeFile("b.txt", "beta\r\n");
    // From a window with text: the other copy comes forward, this one is unchanged.
    TFormMain& f = Make({a});
    Copies->OtherCopiesShow = {Bytes(b)};
    Dialogs->OpenNames = {b};
    f.FileOpen1Execute();
    EXPECT_EQ(Copies->Activated, ByteNames({b}));
    EXPECT_TRUE(Copies->Started.isEmpty());
    EXPECT_EQ(f.FileName(), a);
    EXPECT_TRUE(f.isVisible());
    // From an empty window: the window closes (and still records the file).
    TFormMain& g = Make();
    Copies->OtherCopiesShow = {Bytes(b)};
    Dialogs->OpenNames = {b};
    g.FileOpen1Execute();
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(g.History().Paths().value(0), b);
}

TEST_F(FilesTest, OpeningTheFileThisEmptyWindowShowsKeepsTheWindow) {
    const QString e = MakeFile("empty.txt", "");
    TFormMain& f = Make({e});
    Dialogs->OpenNames = {e};
    f.FileOpen1Execute();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.FileName(), e);
    EXPECT_TRUE(Copies->Started.isEmpty());
}

TEST_F(FilesTest, FilesThatCannotBeOpenedLeaveTheWindowAsItWas) {
    const QString a = MakeFile("a.txt", "alpha\r\n");
    const QString denied = MakeFile("denied.txt", "secret\r\n");
    ::chmod(denied.toLocal8Bit().constData(), 0);
    const QString fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QDir(Dir.path()).mkdir(QStringLiteral("folder"));
    struct Case {
        const char* name;
        QString path;
    };
    std::vector<Case> cases = {{"missing", Path("gone.txt")},
                               {"folder", Path("folder")},
                               {"pipe", fifo},
                               {"below a file", a + QStringLiteral("/x.txt")}};
    if (::access(denied.toLocal8Bit().constData(), R_OK) != 0) // root reads everything
        cases.push_back({"permission denied", denied});
    TFormMain& f = Make({a});
    Type("x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs->Messages.clear();
        Dialogs->Answers = {TAnswer::No}; // load here without saving
        Dialogs->OpenNames = {c.path};
        f.FileCloseOpen1Execute();
        EXPECT_EQ(Dialogs->Messages, std::vector<QString>{TFormMain::OpenFailedText()});
        EXPECT_EQ(f.FileName(), a);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("KolmEditor - ") + a);
        EXPECT_EQ(Rows(), "xalpha\r|");
        EXPECT_TRUE(f.Editor().Edited());
        ExpectReleased();
    }
}

TEST_F(FilesTest, AFileThatFailsWhileItIsReadMakesTheWindowANewDocument) {
    // /proc/self/mem opens but cannot be read from its start.
    const QString mem = QStringLiteral("/proc/self/mem");
    const QString a = MakeFile("a.txt", "alpha\n");
    TFormMain& f = Make({a});
    ASSERT_EQ(f.Panels().Text(4), QStringLiteral("LF"));
    Dialogs->OpenNames = {mem};
    f.FileCloseOpen1Execute();
    EXPECT_EQ(Dialogs->Messages, std::vector<QString>{TFormMain::OpenFailedText()});
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(f.FileName(), QStringLiteral("untitled.txt"));
    EXPECT_EQ(f.Panels().Text(4), QStringLiteral("CRLF"));
    EXPECT_EQ(ReadBytes(a), "alpha\n");
    ExpectReleased();
}

TEST_F(FilesTest, SaveWritesTheFileAndAFailureKeepsTheChanges) {
    const QString sub = Path("sub");
    QDir(Dir.path()).mkdir(QStringLiteral("sub"));
    const QString a = sub + QStringLiteral("/a.txt");
    WriteBytes(a, Sjis("日本\r\n"));
    TFormMain& f = Make({a});
    Type("x");
    EXPECT_EQ(f.Panels().Text(1), TFormMain::ModifiedText());
    EXPECT_TRUE(f.FileSave1Execute());
    EXPECT_EQ(ReadBytes(a), std::string("x") + Sjis("日本\r\n"));
    EXPECT_FALSE(f.Editor().Edited());
    EXPECT_EQ(f.Panels().Text(1), QString());
    // The folder goes away: the save fails, says why, and the document stays modified.
    Type("y");
    QFile::remove(a);
    QDir(Dir.path()).rmdir(QStringLiteral("sub"));
    EXPECT_FALSE(f.FileSave1Execute());
    EXPECT_EQ(Dialogs->Messages,
              std::vector<QString>{QStringLiteral(
                  "error: ファイルを保存することができませんでした。\n保存先のフォルダが見つかりません")});
    EXPECT_TRUE(f.Editor().Edited());
    EXPECT_EQ(f.Panels().Text(1), TFormMain::ModifiedText());
    ExpectReleased();
}

TEST_F(FilesTest, SaveFailuresSayWhyInJapanese) {
    // A device that is always full takes the document in place and fails for want of room.
    TFormMain& f = Make();
    Type("abc");
    Dialogs->SaveNames = {QStringLiteral("/dev/full")};
    EXPECT_FALSE(f.FileSaveAs1Execute());
    EXPECT_EQ(Dialogs->Messages,
              std::vector<QString>{QStringLiteral(
                  "error: ファイルを保存することができませんでした。\nディスクの空きが足りません")});
    EXPECT_EQ(f.FileName(), QStringLiteral("untitled.txt"));
    EXPECT_TRUE(f.Editor().Edited());
    ExpectReleased();
    // A folder the user may not write (root writes everywhere).
    const QString locked = Path("locked");
    QDir(Dir.path()).mkdir(QStringLiteral("locked"));
    ::chmod(locked.toLocal8Bit().constData(), 0500);
    if (::access(locked.toLocal8Bit().constData(), W_OK) != 0) {
        Dialogs->Messages.clear();
        Dialogs->SaveNames = {locked + QStringLiteral("/a.txt")};
        EXPECT_FALSE(f.FileSaveAs1Execute());
        EXPECT_EQ(Dialogs->Messages,
                  std::vector<QString>{QStringLiteral(
                      "error: ファイルを保存することができませんでした。\n書き込みが許可されていません")});
    }
    ::chmod(locked.toLocal8Bit().constData(), 0700);

    struct Case {
        int err;
        const char* reason;
    };
    for (const Case& c :
         {Case{EACCES, "書き込みが許可されていません"}, Case{EPERM, "書き込みが許可されていません"},
          Case{EROFS, "書き込みが許可されていません"}, Case{ENOSPC, "ディスクの空きが足りません"},
          Case{EDQUOT, "ディスクの空きが足りません"}, Case{ENAMETOOLONG, "ファイル名が長すぎます"},
          Case{EISDIR, "同じ名前のフォルダがあります"}, Case{EIO, nullptr}}) {
        SCOPED_TRACE(c.err);
        const std::system_error e(c.err, std::generic_category(), "cannot save /x");
        // Others keep the system's own words.
        const QString reason =
            c.reason ? QString::fromUtf8(c.reason) : QString::fromLocal8Bit(std::strerror(c.err));
        EXPECT_EQ(SaveFailureText(e), TFormMain::SaveFailedText() + QLatin1Char('\n') + reason);
    }
}

// An untouched file saves as it was read: every byte value, NUL included, with the line end of a
// file whose lines all end alike; the status bar shows that line end. Save as keeps it, since it
// belongs to the document; the formatted save writes CR LF and goes on with the file it wrote.
TEST_F(FilesTest, SavingKeepsEveryByteAndTheFilesLineEnd) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    std::string lfOnly = all, crOnly = all;
    lfOnly.erase(0x0D, 1);
    crOnly.erase(0x0A, 1);
    const QString lf = MakeFile("lf.txt", lfOnly);
    TFormMain& f = Make({lf});
    EXPECT_EQ(f.Panels().Text(4), QStringLiteral("LF"));
    ASSERT_TRUE(f.FileSave1Execute());
    EXPECT_EQ(ReadBytes(lf), lfOnly);
    Type("x\r");
    ASSERT_TRUE(f.FileSave1Execute());
    EXPECT_EQ(ReadBytes(lf), "x\n" + lfOnly);
    Dialogs->SaveNames = {Path("copy.txt")};
    ASSERT_TRUE(f.FileSaveAs1Execute());
    EXPECT_EQ(ReadBytes(Path("copy.txt")), "x\n" + lfOnly);
    EXPECT_EQ(f.Panels().Text(4), QStringLiteral("LF"));

    Dialogs->SaveNames = {Path("formatted.txt")};
    f.FileFormatSave1Execute();
    const std::string formatted = ReadBytes(Path("formatted.txt"));
    ASSERT_FALSE(formatted.empty());
    for (std::size_t i = formatted.find('\n'); i != std::string::npos; i = formatted.find('\n', i + 1))
        ASSERT_EQ(formatted[i - 1], '\r') << "byte " << i;
    EXPECT_EQ(f.Panels().Text(4), QStringLiteral("CRLF"));

    // Lines ending with CR alone; then LF and CR both, which saves as CR LF.
    const QString cr = MakeFile("cr.txt", crOnly), mixed = MakeFile("mixed.txt", all);
    Dialogs->OpenNames = {cr, mixed};
    f.FileCloseOpen1Execute();
    EXPECT_EQ(f.Panels().Text(4), QStringLiteral("CR"));
    ASSERT_TRUE(f.FileSave1Execute());
    EXPECT_EQ(ReadBytes(cr), crOnly);
    f.FileCloseOpen1Execute();
    EXPECT_EQ(f.Panels().Text(4), QStringLiteral("CRLF"));
    ASSERT_TRUE(f.FileSave1Execute());
    EXPECT_EQ(ReadBytes(mixed), all.substr(0, 0x0A) + "\r\n\x0B\x0C\r\n" + all.substr(0x0E));
    // A new document.
    EXPECT_EQ(Make().Panels().Text(4), QStringLiteral("CRLF"));
}

TEST_F(FilesTest, SaveOfANewDocumentAsksForANameAndCancellingKeepsUntitled) {
    TFormMain& f = Make();
    Type("abc");
    EXPECT_FALSE(f.FileSave1Execute());
    EXPECT_EQ(f.FileName(), QStringLiteral("untitled.txt"));
    ASSERT_EQ(Dialogs->Requests.size(), 1u);
    EXPECT_EQ(Dialogs->Requests[0].Title, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(Dialogs->Requests[0].DefaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(Dialogs->Requests[0].Filter.endsWith(QStringLiteral("全てのファイル(*.*) (*)")));

    const QString n = Path("new.txt");
    Dialogs->SaveNames = {n};
    EXPECT_TRUE(f.FileSave1Execute());
    EXPECT_EQ(ReadBytes(n), "abc");
    EXPECT_EQ(f.FileName(), n);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KolmEditor - ") + n);
    EXPECT_EQ(f.History().Paths(), ByteNames({n}));
    EXPECT_EQ(Copies->Current, n);
    EXPECT_FALSE(f.Editor().Edited());
}

TEST_F(FilesTest, ClosePrompt) {
    struct Case {
        const char* name;
        std::vector<TAnswer> answers;
        bool saveAsGivesName;
        bool closes;
    };
    for (const Case& c : {Case{"cancel", {TAnswer::Cancel}, false, false}, Case{"no", {TAnswer::No}, false, true},
                          Case{"yes, save as cancelled", {TAnswer::Yes}, false, false},
                          Case{"yes, saved", {TAnswer::Yes}, true, true}}) {
        SCOPED_TRACE(c.name);
        TFormMain& f = Make();
        Type("text");
        Dialogs->Answers.assign(c.answers.begin(), c.answers.end());
        if (c.saveAsGivesName)
            Dialogs->SaveNames = {Path("saved.txt")};
        EXPECT_EQ(f.close(), c.closes);
        EXPECT_EQ(Dialogs->Questions, std::vector<QString>{QStringLiteral("untitled.txt への変更を保存しますか？")});
        EXPECT_EQ(Dialogs->Beeps, 1);
        if (!c.closes) {
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(f.Editor().Edited());
            EXPECT_EQ(f.Panels().Text(1), TFormMain::ModifiedText());
        }
    }
    EXPECT_EQ(ReadBytes(Path("saved.txt")), "text");
}

TEST_F(FilesTest, CloseAndOpenAsksFirstAndStopsWhenTheSaveDidNotHappen) {
    const QString a = MakeFile("a.txt", "alpha\r\n");
    TFormMain& f = Make();
    Type("draft");
    Dialogs->Answers = {TAnswer::Yes};
    Dialogs->OpenNames = {a};
    f.FileCloseOpen1Execute(); // Yes, then the save-as dialog is cancelled: no open dialog
    EXPECT_EQ(Rows(), "draft");
    EXPECT_EQ(Dialogs->OpenNames.size(), 1u);
    Dialogs->Answers = {TAnswer::No};
    f.FileCloseOpen1Execute();
    EXPECT_EQ(Rows(), "alpha\r|");
    EXPECT_EQ(f.FileName(), a);
    EXPECT_TRUE(Copies->Started.isEmpty()); // close and open never looks for other copies
}

TEST_F(FilesTest, FormattedSaveWritesTheFoldedRowsAsLinesAndShowsTheWrittenFile) {
    WriteIni("[Basic]\nFoldLine=2\nWrapPos=10\n");
    const QString a = MakeFile("a.txt", "abcdefghijklmnopqrstuvwxyz\r\n\tx\r\n");
    TFormMain& f = Make({a});
    ASSERT_GT(f.Core().RowCount(), 3);
    Dialogs->SaveNames = {Path("formatted")};
    f.FileFormatSave1Execute();
    const QString written = Path("formatted.txt");
    EXPECT_EQ(Dialogs->Requests.back().Title, QStringLiteral("a.txt に整形を加えた結果を保存..."));
    const std::string bytes = ReadBytes(written);
    EXPECT_NE(bytes.find("\r\n"), bytes.find("\r\n\r\n")); // several lines
    EXPECT_LT(bytes.find("\r\n"), std::size_t(12));          // the first row became a line
    EXPECT_EQ(bytes.find('\t'), std::string::npos);          // tabs as spaces
    EXPECT_EQ(f.FileName(), written);
    EXPECT_EQ(f.History().Paths().value(0), written);
    EXPECT_FALSE(f.Core().CanUndo());
    EXPECT_FALSE(f.Editor().Edited());
    EXPECT_EQ(ReadBytes(a), "abcdefghijklmnopqrstuvwxyz\r\n\tx\r\n");
    // A place that cannot be written.
    Dialogs->SaveNames = {Path("nofolder/x.txt")};
    f.FileFormatSave1Execute();
    EXPECT_EQ(Dialogs->Messages.back(), TFormMain::SaveFailedText());
    EXPECT_EQ(f.FileName(), written);
    ExpectReleased();
}

TEST_F(FilesTest, InsertFromFileInsertsAtTheCaretAndAFailureIsReported) {
    const QString part = MakeFile("part.txt", Sjis("挿入"));
    const QString a = MakeFile("a.txt", "ab\r\n");
    TFormMain& f = Make({a});
    f.Core().SetCaretPos({1, 0});
    Dialogs->OpenNames = {part, Path("gone.txt")};
    f.InsertFromFileExecute();
    EXPECT_EQ(Rows(), std::string("a") + Sjis("挿入") + "b\r|");
    EXPECT_TRUE(Dialogs->Requests.back().Folder.isEmpty()); // starts where the dialog was last used
    f.InsertFromFileExecute();
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_TRUE(Dialogs->Messages[0].startsWith(QStringLiteral("error: ")));
    ExpectReleased();
    // Each line end of the file ends a paragraph, whichever kind it is.
    const QString lines = MakeFile("lines.txt", "one\ntwo\r\nthree\rfour\n\rfive");
    f.Core().SetCaretPos({0, 0});
    Dialogs->OpenNames = {lines};
    f.InsertFromFileExecute();
    EXPECT_EQ(Rows(), std::string("one\r|two\r|three\r|four\r|fivea") + Sjis("挿入") + "b\r|");
}

// An insertion after a dialog (the file to insert, the character code) finishes a re-fold that a
// resize started while the dialog was open before it inserts.
TEST_F(FilesTest, InsertionsAfterADialogFinishASlicedRefoldFirst) {
    const QString part = MakeFile("part.txt", "xy");
    const QString a = MakeFile("a.txt", "ab\r\n");
    TFormMain& f = Make({a});
    const std::function<void()> insertions[] = {[&] {
                                                    Dialogs->OpenNames = {part};
                                                    f.InsertFromFileExecute();
                                                },
                                                [&] {
                                                    Dialogs->Inputs = {QStringLiteral("41")};
                                                    f.Inserts().alInsertCode();
                                                }};
    for (const auto& insert : insertions) {
        const std::string before = Rows();
        std::string atEnd = "(not finished)";
        int turns = 0;
        f.Editor().RunInSlices(
            [&](int rows, bool) {
                if (rows == 0 || ++turns < 3) return false;
                atEnd = Rows();
                return true;
            },
            [] { return 0.0; });
        ASSERT_TRUE(f.Editor().FoldPending());
        insert();
        EXPECT_FALSE(f.Editor().FoldPending());
        EXPECT_EQ(atEnd, before);
        EXPECT_NE(Rows(), before);
    }
}

TEST_F(FilesTest, ReadmeOpensInANewCopyOrIsReportedMissing) {
    TFormMain& f = Make();
    f.OpenReadme1Execute();
    // The fixture's program folder has none, and nothing may be installed under the data folder.
    if (Copies->Started.isEmpty()) {
        EXPECT_EQ(Dialogs->Messages, std::vector<QString>{QStringLiteral("Readme.txt が見つかりません。")});
        EXPECT_EQ(Dialogs->Beeps, 1);
    }
    MakeFile("Readme.txt", "read me\r\n");
    f.OpenReadme1Execute();
    EXPECT_EQ(Copies->Started.value(Copies->Started.size() - 1), Path("Readme.txt"));
    // New, too, always starts a copy.
    f.FileNew1Execute();
    EXPECT_EQ(Copies->Started.last(), QString());
}

TEST_F(FilesTest, DroppedFiles) {
    const QString a = MakeFile("a.txt", "alpha\r\n");
    const QString b = MakeFile("b.txt", "beta\r\n");
    TFormMain& f = Make();
    // Only the first local file of a drop counts.
    const auto drop = [&](const QString& file) {
        f.DropUrls({QUrl(QStringLiteral("https://example.org/x.txt")), QUrl::fromLocalFile(file), QUrl::fromLocalFile(a)});
    };
    drop(Path("folder-that-is-not-there"));
    EXPECT_EQ(Dialogs->Messages, std::vector<QString>{TFormMain::OpenFailedText()});
    drop(a);
    EXPECT_EQ(f.FileName(), a);
    drop(b);
    EXPECT_EQ(Copies->Started, ByteNames({b}));
    EXPECT_EQ(f.FileName(), a);
    ExpectReleased();
}

TEST_F(FilesTest, ResizingRefoldsWithoutCountingAsAnEdit) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += Sjis("吾輩は猫である。名前はまだ無い。") + "\r\n";
    const QString a = MakeFile("a.txt", text);
    TFormMain& f = Make({a});
    const int wide = f.Editor().DefWrapPos();
    f.resize(400, 500);
    QApplication::processEvents();
    EXPECT_LT(f.Editor().DefWrapPos(), wide);
    EXPECT_FALSE(f.Editor().Edited());
    EXPECT_FALSE(f.Core().CanUndo()); // a fresh document gains no undo records by a re-fold
    EXPECT_EQ(f.Panels().Text(1), QString());
    EXPECT_FALSE(f.Actions().Action("alJumpToLastEditPos")->isEnabled());
    // A modified document stays modified.
    Type("x");
    f.resize(500, 500);
    QApplication::processEvents();
    EXPECT_TRUE(f.Editor().Edited());
    EXPECT_EQ(f.Panels().Text(1), TFormMain::ModifiedText());
    // Undo goes back through the re-fold to the text as loaded.
    while (f.Core().CanUndo())
        f.Editor().Undo();
    f.Core().CheckInvariants();
    EXPECT_EQ(f.Core().Text(), text);
    // Too narrow for three columns: the fold column stays.
    const int before = f.Editor().DefWrapPos();
    f.Editor().resize(30, 200);
    EXPECT_EQ(f.Editor().DefWrapPos(), before);
    f.Core().CheckInvariants();
}

TEST_F(FilesTest, FoldModesSwitchFromTheMenu) {
    const QString a = MakeFile("a.txt", std::string(200, 'a') + "\r\n");
    TFormMain& f = Make({a});
    ASSERT_GT(f.Core().RowCount(), 2);
    f.Actions().Action("EditDontFold1")->trigger();
    EXPECT_EQ(f.FoldMode(), 0);
    EXPECT_EQ(f.Core().RowCount(), 2);
    EXPECT_EQ(f.Editor().ScrollBars(), ssBoth);
    f.Actions().Action("EditFoldWindow1")->trigger();
    EXPECT_EQ(f.FoldMode(), 1);
    EXPECT_GT(f.Core().RowCount(), 2);
    EXPECT_EQ(f.Editor().ScrollBars(), ssVertical);
}

// A resize of a long document re-folds in slices of the event loop. Right after the resize the
// rows on the screen show the new fold, with the caret on its text; once the rest has followed,
// the rows, records, caret, view and undo records are those of the same re-fold finished at once.
TEST_F(FilesTest, AResizeRefoldsInSlicesAsItWouldAtOnce) {
    std::string text;
    for (int i = 0; i < 8000; ++i)
        text += Sjis("吾輩は猫である。名前はまだ無い。") + std::to_string(i) +
                Sjis("どこで生れたかとんと見当がつかぬ。") + "\r\n";
    const QString a = MakeFile("a.txt", text);
    const auto paragraphOfCaret = [](TREDaruCore& ed) {
        int n = 0;
        for (int r = 0; r < ed.CaretPos().Y; ++r)
            n += ed.EndsWithCR(r);
        return n;
    };
    const auto run = [&](bool atOnce) {
        TFormMain& f = Make({a});
        TREDaruCore& ed = f.Core();
        ed.SetCaretPos({6, ed.RowCount() / 2});
        f.Editor().SetTopRow(ed.CaretPos().Y - 4);
        Type("x"); // so that the re-fold is recorded
        const int paragraph = paragraphOfCaret(ed);
        const int wide = ed.DefWrapPos();
        f.Editor().setFixedSize(300, 300);
        EXPECT_LT(ed.DefWrapPos(), wide);
        if (atOnce) {
            f.Editor().FinishFold();
        } else {
            EXPECT_TRUE(f.Editor().FoldPending());
            for (int r = ed.TopRow(); r < std::min(ed.RowCount(), ed.TopRow() + ed.VisibleRowCount()); ++r)
                EXPECT_LE(int(ed.DisplayText(r).size()), ed.DefWrapPos() + ed.WrapTrailBytes())
                    << "row " << r;
            EXPECT_EQ(paragraphOfCaret(ed), paragraph);
            EXPECT_GE(ed.CaretPos().Y, ed.TopRow());
            EXPECT_LT(ed.CaretPos().Y, ed.TopRow() + ed.VisibleRowCount());
        }
        while (f.Editor().FoldPending())
            QApplication::processEvents();
        EXPECT_EQ(paragraphOfCaret(ed), paragraph);
        EXPECT_EQ(ed.Text(), f.Core().Text());
        std::ostringstream out;
        out << Rows() << "\ncaret " << ed.CaretPos().X << "," << ed.CaretPos().Y << " top " << ed.TopRow()
            << "\n";
        for (int r = 0; r < ed.RowCount(); ++r)
            out << ed.RowAttr(r).Indent << "," << ed.RowAttr(r).WrapPos << ";";
        const TUndoBuff& u = ed.UndoBuff();
        out << "\nundo " << u.Pos() << " " << u.Top() << "\n";
        for (int i = 0; i < u.Top(); ++i)
            if (const TUndoBuffItem r = u.Slot(i))
                out << r.Group << " " << r.Row << " " << r.Caret.X << "," << r.Caret.Y << " " << int(r.Kind)
                    << " [" << r.Text() << "]\n";
        EXPECT_GT(u.Pos(), 2);
        Form.reset();
        QFile::remove(IniPath());
        return out.str();
    };
    const std::string sliced = run(false);
    const std::string atOnce = run(true);
    EXPECT_TRUE(sliced == atOnce);

    // Unmodified, the document shows no change while the re-fold is under way, nor after it.
    TFormMain& f = Make({a});
    f.Editor().setFixedSize(300, 300);
    EXPECT_TRUE(f.Editor().FoldPending());
    EXPECT_EQ(f.Panels().Text(1), QString());
    while (f.Editor().FoldPending())
        QApplication::processEvents();
    EXPECT_EQ(f.Panels().Text(1), QString());
    EXPECT_FALSE(f.Editor().Edited());
    EXPECT_FALSE(f.Core().CanUndo());
}

int ParagraphOfCaret(TREDaruCore& ed) {
    int n = 0;
    for (int r = 0; r < ed.CaretPos().Y; ++r)
        n += ed.EndsWithCR(r);
    return n;
}

std::string UndoText(TREDaruCore& ed) {
    std::ostringstream out;
    const TUndoBuff& u = ed.UndoBuff();
    out << "undo " << u.Pos() << " " << u.Top() << " group " << ed.UndoGroup() << "\n";
    for (int i = 0; i < u.Top(); ++i)
        if (const TUndoBuffItem r = u.Slot(i))
            out << r.Group << " " << r.Row << " " << r.Caret.X << "," << r.Caret.Y << " " << int(r.Kind)
                << " [" << r.Text() << "]\n";
    return out.str();
}

// Fold mode none on a long document unfolds in slices of the event loop. Right after the command
// the rows on the screen are whole paragraphs, the caret's paragraph at the top with the caret at
// its start, and the document shows as modified; once the rest has followed, the rows, records,
// caret, view and undo records are those of the same unfold finished at once.
TEST_F(FilesTest, FoldModeNoneUnfoldsInSlicesAsItWouldAtOnce) {
    std::string text;
    for (int i = 0; i < 8000; ++i)
        text += Sjis("吾輩は猫である。名前はまだ無い。") + std::to_string(i) +
                Sjis("どこで生れたかとんと見当がつかぬ。") +
                Sjis("何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。") + "\r\n";
    const QString a = MakeFile("a.txt", text);
    const auto run = [&](bool atOnce) {
        TFormMain& f = Make({a});
        TREDaruCore& ed = f.Core();
        EXPECT_GT(ed.RowCount(), 16000);
        ed.SetCaretPos({6, ed.RowCount() / 2 + 1});
        f.Editor().SetTopRow(ed.CaretPos().Y - 4);
        Type("x"); // so that the unfold is recorded
        const int paragraph = ParagraphOfCaret(ed);
        Act("EditDontFold1")->trigger();
        EXPECT_EQ(f.FoldMode(), 0);
        if (atOnce) {
            f.Editor().FinishFold();
        } else {
            EXPECT_TRUE(f.Editor().FoldPending());
            EXPECT_EQ(ed.CaretPos().Y, ed.TopRow());
            EXPECT_EQ(ed.CaretPosToTextPos(ed.CaretPos()), 0);
            for (int r = ed.TopRow(); r < std::min(ed.RowCount(), ed.TopRow() + ed.VisibleRowCount()); ++r)
                EXPECT_TRUE(ed.EndsWithCR(r)) << "row " << r;
            EXPECT_GT(ed.TopRow(), paragraph); // the paragraphs above are not joined yet
        }
        EXPECT_EQ(f.Panels().Text(1), f.ModifiedText());
        while (f.Editor().FoldPending())
            QApplication::processEvents();
        EXPECT_EQ(ParagraphOfCaret(ed), paragraph);
        EXPECT_EQ(ed.CaretPos().Y, paragraph);
        EXPECT_EQ(ed.RowCount(), 8001);
        EXPECT_EQ(f.Editor().ScrollBars(), ssBoth);
        std::ostringstream out;
        out << Rows() << "\ncaret " << ed.CaretPos().X << "," << ed.CaretPos().Y << " top " << ed.TopRow()
            << " edited " << ed.Edited() << " panel " << f.Panels().Text(1).toStdString() << "\n";
        for (int r = 0; r < ed.RowCount(); ++r)
            out << ed.RowAttr(r).Indent << "," << ed.RowAttr(r).WrapPos << ";";
        out << "\n" << UndoText(ed);
        EXPECT_GT(ed.UndoBuff().Pos(), 2);
        Form.reset();
        QFile::remove(IniPath());
        return out.str();
    };
    const std::string sliced = run(false);
    const std::string atOnce = run(true);
    EXPECT_TRUE(sliced == atOnce);
}

// A key or a command that reaches the window while the unfold is under way finishes it first: the
// key types at the start of the caret's joined paragraph, and undo takes the whole unfold back.
TEST_F(FilesTest, InputDuringTheSlicedUnfoldFinishesItFirst) {
    std::string text;
    for (int i = 0; i < 8000; ++i)
        text += std::string(150, char('a' + i % 26)) + "\r\n";
    const QString a = MakeFile("a.txt", text);
    for (const bool key : {true, false}) {
        TFormMain& f = Make({a});
        TREDaruCore& ed = f.Core();
        ed.SetCaretPos({3, ed.RowCount() / 2});
        Type("x");
        const std::string folded = Rows();
        const int paragraph = ParagraphOfCaret(ed);
        int first = ed.CaretPos().Y;
        while (first > 0 && !ed.EndsWithCR(first - 1))
            --first;
        std::string joined;
        for (int r = first; r == first || !ed.EndsWithCR(r - 1); ++r)
            joined += ed.Rows(r);
        Act("EditDontFold1")->trigger();
        ASSERT_TRUE(f.Editor().FoldPending()) << key;
        if (key) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
            QApplication::sendEvent(&f.Editor(), &press);
        } else {
            Trigger("EditUndo1");
        }
        EXPECT_FALSE(f.Editor().FoldPending()) << key;
        ed.CheckInvariants();
        if (key) {
            EXPECT_EQ(ed.RowCount(), 8001);
            EXPECT_EQ(ed.CaretPos().Y, paragraph);
            EXPECT_EQ(ed.Rows(paragraph), "y" + joined);
        } else {
            EXPECT_EQ(Rows(), folded);
        }
        Form.reset();
        QFile::remove(IniPath());
    }
}

} // namespace
