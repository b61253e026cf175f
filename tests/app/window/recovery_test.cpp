// The window's recovery file: written a while after an edit with the document as a save writes
// it, removed by a save and by No at the close, kept when the window goes with changes; at start-up
// the files of copies that are gone are offered, Yes showing the text as a change not yet saved
// and No removing the file; a damaged file is set aside with a message.
#include "WindowFixture.h"

#include <app/recovery/RecoveryFolder.h>
#include <app/window/RecoveryKeeper.h>
#include <DocFixture.h>

#include <QDeadlineTimer>
#include <QFileInfo>

#include <filesystem>

namespace kolm::window::test {

namespace {

namespace fs = std::filesystem;

class RecoveryTest : public WindowFixture {
protected:
    // One folder for all the windows of a test: they are the copies that find each other's files.
    RecoveryTest() { SharedRecoveryFolder = Path(QStringLiteral("state/kolmeditor/recovery")); }
    std::string Folder() const { return RecoveryFolder().toStdString(); }

    // The recovery files of the folder (not the locks).
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        if (fs::exists(Folder()))
            for (const auto& e : fs::directory_iterator(Folder()))
                if (e.path().extension() == ".recovery") out.push_back(e.path().string());
        return out;
    }
    std::optional<recovery::TRecoveryRecord> Read(const std::string& path) const {
        std::string why;
        return recovery::ParseRecovery(ReadBytes(QString::fromStdString(path)), why);
    }
    // Runs the event loop until the state holds; a failing test gives up after a long while.
    template <class F> bool Until(F state) {
        QDeadlineTimer deadline(60'000);
        while (!state()) {
            if (deadline.hasExpired()) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // The recovery file of a copy that died with this document unsaved.
    void LeaveOrphan(const std::string& text, const std::string& file, int foldMode = 1,
                     std::int64_t para = 0, std::int64_t byte = 0) {
        recovery::TRecoveryFolder gone(Folder());
        std::string why;
        ASSERT_TRUE(gone.Open(why)) << why;
        recovery::TRecoveryRecord r;
        r.Text = text;
        r.FileName = file;
        r.FoldMode = foldMode;
        r.CaretParagraph = para;
        r.CaretByte = byte;
        r.Time = 1766280000;
        gone.Write(r);
    }
};

TEST_F(RecoveryTest, AnEditIsKeptAsASaveWouldWriteItAndASaveRemovesIt) {
    RecoveryIntervalMs = 10;
    const QString doc = Path(QStringLiteral("doc.txt"));
    WriteBytes(doc, "one\ntwo\n");
    Make({doc});
    Type("new ");
    ASSERT_TRUE(Until([&] {
        const auto files = Files();
        if (files.size() != 1) return false;
        const auto r = Read(files[0]);
        return r && r->Text == Form->Core().SaveToBytes(0);
    }));
    const auto r = Read(Files()[0]);
    EXPECT_EQ(r->Text, "new one\ntwo\n");
    EXPECT_EQ(r->FileName, Bytes(doc).toStdString());
    EXPECT_EQ(r->FoldMode, 1);
    EXPECT_EQ(r->CaretParagraph, 0);
    EXPECT_EQ(r->CaretByte, 4);
    EXPECT_EQ(ReadBytes(doc), "one\ntwo\n");

    Trigger("FileSave1");
    ASSERT_TRUE(Until([&] { return Files().empty(); }));
}

TEST_F(RecoveryTest, NoAtTheCloseRemovesItAndAWindowEndedWithChangesKeepsIt) {
    RecoveryIntervalMs = 10;
    Make();
    Type("draft");
    ASSERT_TRUE(Until([&] { return Files().size() == 1; }));
    Dialogs->Answers = {TAnswer::No};
    EXPECT_TRUE(Form->FormClose());
    ASSERT_TRUE(Until([&] { return Files().empty(); }));
    Form.reset();
    EXPECT_TRUE(Files().empty());

    // Ended without the close question (a signal, the session's end): the text as it is at the end,
    // even when the last change came after the last write.
    RecoveryIntervalMs = 3'600'000;
    Make();
    Type("ended");
    Form->WriteRecovery();
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(Read(Files()[0])->Text, "ended");
    Type(" later");
    Form.reset();
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(Read(Files()[0])->Text, "ended later");
}

TEST_F(RecoveryTest, YesShowsTheTextAsAnUnsavedChangeOfItsFile) {
    const QString doc = Path(QStringLiteral("doc.txt"));
    WriteBytes(doc, "on disk\r\n");
    // Paragraph 1, byte 3: after "sec".
    LeaveOrphan("first\r\nsecond\r\n", Bytes(doc).toStdString(), 0, 1, 3);
    Make(); // the fake boxes answer Yes
    ASSERT_EQ(Dialogs->Questions.size(), 1u);
    EXPECT_EQ(Dialogs->Questions[0], TFormMain::RecoveryQuestion(Bytes(doc), 1766280000));
    EXPECT_TRUE(Dialogs->Questions[0].startsWith(
        QStringLiteral("前回保存されなかった変更があります。復元しますか？")));
    EXPECT_TRUE(Dialogs->Questions[0].contains(doc));
    EXPECT_EQ(Rows(), "first\r|second\r|");
    EXPECT_TRUE(Form->Editor().Edited());
    EXPECT_EQ(Form->Panels().Text(1), TFormMain::ModifiedText());
    EXPECT_EQ(Form->FileName(), Bytes(doc));
    EXPECT_EQ(Form->FoldMode(), 0);
    EXPECT_EQ(Form->Core().CaretPos(), (TPoint{3, 1}));
    EXPECT_EQ(ReadBytes(doc), "on disk\r\n");
    // The file is this copy's now: no other copy offers it, and a save removes it.
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(fs::path(Files()[0]).stem().string(), Form->Recovery().Folder().Id());
    Trigger("FileSave1");
    EXPECT_EQ(ReadBytes(doc), "first\r\nsecond\r\n");
    ASSERT_TRUE(Until([&] { return Files().empty(); }));
}

// A UTF-8 file's text is kept in the code page with the file's encoding beside it, and comes back
// as a document that saves as that UTF-8 again, mark and all.
TEST_F(RecoveryTest, AUtf8DocumentComesBackAsUtf8) {
    RecoveryIntervalMs = 10;
    const QString doc = Path(QStringLiteral("u.txt"));
    WriteBytes(doc, "\xEF\xBB\xBF一行目\r\n");
    Make({doc});
    Type(kolm::test::Sjis("「"));
    ASSERT_TRUE(Until([&] {
        const auto files = Files();
        if (files.size() != 1) return false;
        const auto r = Read(files[0]);
        return r && r->Text == Form->Core().SaveToBytes(0);
    }));
    const auto r = Read(Files()[0]);
    EXPECT_EQ(r->Text, kolm::test::Sjis("「一行目\r\n"));
    EXPECT_EQ(r->Encoding, "utf-8-bom");
    Form.reset();

    Make(); // the fake boxes answer Yes
    ASSERT_EQ(Dialogs->Questions.size(), 1u);
    EXPECT_EQ(Form->FileEncoding(), (TFileEncoding{TEncoding::Utf8, true, false}));
    EXPECT_EQ(ReadBytes(doc), "\xEF\xBB\xBF一行目\r\n");
    Trigger("FileSave1");
    EXPECT_EQ(ReadBytes(doc), "\xEF\xBB\xBF「一行目\r\n");
}

TEST_F(RecoveryTest, AWindowWithADocumentHandsTheTextToANewCopy) {
    const QString doc = Path(QStringLiteral("doc.txt"));
    WriteBytes(doc, "shown\r\n");
    LeaveOrphan("recovered\r\n", "/elsewhere.txt");
    Make({doc});
    EXPECT_EQ(Rows(), "shown\r|");
    ASSERT_EQ(Copies->Started.size(), 1);
    const QByteArray handed = Copies->Started[0];
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(handed.toStdString(), Files()[0]);

    // The copy started with it recovers it without asking again.
    auto first = std::move(Form);
    MakeWithBytes({handed});
    EXPECT_TRUE(Dialogs->Questions.empty());
    EXPECT_EQ(Rows(), "recovered\r|");
    EXPECT_EQ(Form->FileName(), QByteArray("/elsewhere.txt"));
    EXPECT_TRUE(Form->Editor().Edited());
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(fs::path(Files()[0]).stem().string(), Form->Recovery().Folder().Id());
}

TEST_F(RecoveryTest, EndedWhileTheQuestionIsOpenTheFileStays) {
    LeaveOrphan("keep me", "");
    Make({}, 1, false);
    Dialogs->YesNo = false; // what a box closed by the end answers
    Dialogs->WhileAsked = [this] { Form->EndFromOutside(); };
    Form->show();
    QApplication::processEvents();
    EXPECT_EQ(Dialogs->Questions.size(), 1u);
    EXPECT_EQ(Rows(), "");
    Form.reset();
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(Read(Files()[0])->Text, "keep me");
}

TEST_F(RecoveryTest, NoRemovesTheFileAndADamagedOneIsSetAside) {
    LeaveOrphan("unwanted", "");
    Make({}, 1, false);
    Dialogs->YesNo = false;
    Form->show();
    QApplication::processEvents();
    EXPECT_EQ(Dialogs->Questions.size(), 1u);
    EXPECT_EQ(Rows(), "");
    EXPECT_FALSE(Form->Editor().Edited());
    EXPECT_TRUE(Files().empty());
    Form.reset();

    LeaveOrphan("cut short", "");
    const std::string file = Files()[0];
    const std::string image = ReadBytes(QString::fromStdString(file));
    WriteBytes(QString::fromStdString(file), image.substr(0, image.size() - 1));
    Make();
    EXPECT_TRUE(Dialogs->Questions.empty());
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_TRUE(Dialogs->Messages[0].contains(QStringLiteral("途中で切れています")))
        << Dialogs->Messages[0].toStdString();
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(fs::exists(fs::path(file).replace_extension(".damaged")));
}

} // namespace
} // namespace kolm::window::test
