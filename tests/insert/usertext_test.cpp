// Registered texts, the personal data window and the clipboard history in the main window.
#include "InsertFixture.h"

#include <app/window/HelpWindow.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace kolm::insert::test {
namespace {

// Exercises registered texts, personal data and the clipboard history through the main window,
// mostly by the actions, keys and menus a user has. A test usually writes the settings file first
// and then calls Make(), so the window starts with those settings. Results are read from the
// document, the menus, the settings file and the fake dialogs, which hand out prepared answers and
// record beeps, messages and questions. Windows that close are deleted later, so the tests deliver
// that deletion themselves before they look.
class UserTextTest : public InsertFixture {
protected:
    // The clipboard belongs to the whole process, so a text copied by one test would still be
    // there in the next.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void Copy(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        // Lets a change notice that arrives through the event loop reach the history before a test
        // reads it.
        QApplication::processEvents();
    }
    QStringList History() {
        QStringList out;
        for (const TClipEntry& e : Form->UserTexts().ClipHistory().Entries())
            out << QString::fromStdU16String(*e);
        return out;
    }
    QMenu* Submenu(const char* name) {
        QMenu* m = Form->Actions().Menu(name);
        // The main window's menus are tried first, then the submenus of its context menu, by
        // object name.
        if (!m) m = Form->PopupMenu()->findChild<QMenu*>(QString::fromUtf8(name));
        return m;
    }
    // What the submenu's first ten items show once it opens.
    QStringList RegTxtCaptions(const char* name) {
        QMenu* m = Submenu(name);
        // The captions are set when the menu is about to open; sending the signal by hand does
        // that without showing it.
        emit m->aboutToShow();
        QStringList out;
        for (QAction* a : Items(m).mid(0, 10))
            out << (a->isEnabled() ? QString() : QStringLiteral("(off)")) + a->text();
        return out;
    }
};

// ---- Registered texts ----

TEST_F(UserTextTest, RegisteredTextsFromTheSettingsFileReplaceTheSelection) {
    WriteIni("[RegTxt]\nText1=\xe3\x81\x82\xe3\x81\x84\n");
    TFormMain& f = Make();
    Text("xyz");
    Select({0, 0}, {1, 0});
    QTest::keyClick(&f.Editor(), Qt::Key_1, Qt::ControlModifier);
    // The settings file holds UTF-8, while the document gets the same text in its own code page.
    EXPECT_EQ(Rows(), Sjis("あい") + "yz");
    f.Core().Undo();
    EXPECT_EQ(Rows(), "xyz");
    // An empty entry deletes the selection, also after its item showed "未登録".
    RegTxtCaptions("RegTxt");
    // Showing the placeholder must not store it as the text: the selected x goes and nothing takes
    // its place.
    Select({0, 0}, {1, 0});
    QTest::keyClick(&f.Editor(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(Rows(), "yz");
}

TEST_F(UserTextTest, SubmenuCaptionsCutAtTheirOwnLimits) {
    // Lengths 20 and 21 test the limit of the main menu, 30 and 31 that of the context menu.
    WriteIni("[RegTxt]\nText0=" + std::string(20, 'a') + "\nText1=" + std::string(21, 'b') +
             "\nText2=" + std::string(30, 'c') + "\nText3=" + std::string(31, 'd') + "\nText4=A&B\n");
    Make();
    const QStringList main = RegTxtCaptions("RegTxt");
    EXPECT_EQ(main[0], Q("&0: ") + QString(20, 'a') + Q("\tCtrl+0"));
    EXPECT_EQ(main[1], Q("&1: ") + QString(18, 'b') + Q("...\tCtrl+1"));
    // Thirty bytes fit the context menu but not this one, so the same text is cut here and whole
    // there.
    EXPECT_EQ(main[2], Q("&2: ") + QString(18, 'c') + Q("...\tCtrl+2"));
    EXPECT_EQ(main[4], Q("&4: A&&B\tCtrl+4"));
    EXPECT_EQ(main[5], Q("(off)未登録\tCtrl+5"));
    const QStringList pop = RegTxtCaptions("RegTxtPop");
    EXPECT_EQ(pop[1], Q("&1: ") + QString(21, 'b'));
    EXPECT_EQ(pop[2], Q("&2: ") + QString(30, 'c'));
    EXPECT_EQ(pop[3], Q("&3: ") + QString(28, 'd') + Q("..."));
    EXPECT_EQ(pop[9], Q("(off)未登録"));
    // Each menu keeps its own captions.
    EXPECT_EQ(RegTxtCaptions("RegTxt")[3], Q("&3: ") + QString(18, 'd') + Q("...\tCtrl+3"));
    // An item runs its command.
    Items(Submenu("RegTxtPop"))[4]->trigger();
    // The stored text is inserted, not the caption with its doubled &.
    EXPECT_EQ(Rows(), "A&B");
}

TEST_F(UserTextTest, TheRegisteredTextWindowCopiesItsBoxesBack) {
    TFormMain& f = Make();
    Trigger("RegTxtEdit");
    TFormTxtReg* form = f.UserTexts().TxtRegForm();
    ASSERT_NE(form, nullptr);
    // The command is off while its window is open and comes back when the window is gone.
    EXPECT_FALSE(Act("RegTxtEdit")->isEnabled());
    form->Box(7)->setText(Q("しち"));
    // The code page has no such character: it is dropped when the boxes are copied back, and one
    // beep tells so.
    form->Box(8)->setText(Q("x😀"));
    form->btnRegClick();
    // With no event loop running in the test, a deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.UserTexts().TxtRegForm(), nullptr);
    EXPECT_TRUE(Act("RegTxtEdit")->isEnabled());
    EXPECT_EQ(f.RegTxt()[7], Sjis("しち"));
    EXPECT_EQ(f.RegTxt()[8], "x");
    EXPECT_EQ(Dialogs->Beeps, 1);
    // At exit the texts reach the file.
    f.FormDestroy();
    EXPECT_NE(Ini().find("Text7=\xe3\x81\x97\xe3\x81\xa1"), std::string::npos) << Ini();
}

// ---- Personal data ----

class PersDataTest : public UserTextTest {
protected:
    TfrmPersData* Open() {
        Trigger("alInsertPersData");
        return Form->UserTexts().PersDataForm();
    }
    // Also called where the window must stay: a deletion wrongly pending would then take effect
    // and be noticed.
    void Gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PersDataTest, OpensAtTheTopRightWithTheStoredEntries) {
    // Stored as UTF-8: a character outside the code page survives in the file.
    WriteIni("[PersnalData]\nData1=山田 太郎\nData16=03-1234 😀\n");
    TFormMain& f = Make();
    TfrmPersData* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), Q("myPersData"));
    EXPECT_TRUE(form->windowFlags() & Qt::Tool);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->frameGeometry().top(), f.frameGeometry().top());
    EXPECT_EQ(form->frameGeometry().right(), f.frameGeometry().right());
    EXPECT_FALSE(Act("alInsertPersData")->isEnabled());
    EXPECT_EQ(form->Edits(1)->text(), Q("山田 太郎"));
    // The edits and buttons are numbered from 1 to 16, like the keys Data1 to Data16.
    EXPECT_EQ(form->Buttons(16)->property("Tag").toInt(), 16);
    // Inserting converts; the character the code page lacks is left out with a beep.
    Text("");
    form->Buttons(16)->click();
    // The blank before the dropped character stays, and the panel reports one character.
    EXPECT_EQ(Rows(), "03-1234 ");
    EXPECT_EQ(Dialogs->Beeps, 1);
    EXPECT_TRUE(f.Panels().Text(0).contains(Q("1 文字")));
    // Its help button opens the personal data topic.
    form->findChild<QPushButton*>(QStringLiteral("btnHelp"))->click();
    ASSERT_NE(kolm::window::THelpWindow::Existing(), nullptr);
    EXPECT_EQ(kolm::window::THelpWindow::Existing()->CurrentPage(), Q("persdata.html"));
    kolm::window::THelpWindow::CloseHelp();
    // Unchanged: no question on closing, nothing written.
    const std::string before = Ini();
    form->close();
    Gone();
    EXPECT_TRUE(Dialogs->Questions.empty());
    EXPECT_EQ(Ini(), before);
    EXPECT_TRUE(Act("alInsertPersData")->isEnabled());
}

TEST_F(PersDataTest, TheCloseQuestion) {
    WriteIni("[PersnalData]\nData2=100-0001\n");
    Make();
    TfrmPersData* form = Open();
    form->Edits(2)->setText(Q("100-0002"));
    // Cancel keeps the window and the change.
    Dialogs->Answers = {TAnswer::Cancel};
    form->close();
    Gone();
    // Stops here if the window is gone, since the lines below go on using the same pointer.
    ASSERT_EQ(Form->UserTexts().PersDataForm(), form);
    EXPECT_EQ(Dialogs->Questions.back(), TfrmPersData::SaveQuestionText());
    EXPECT_EQ(form->Edits(2)->text(), Q("100-0002"));
    // No closes without writing.
    Dialogs->Answers = {TAnswer::No};
    form->close();
    Gone();
    EXPECT_EQ(Form->UserTexts().PersDataForm(), nullptr);
    // The old value is still in the file, so No has thrown the change away.
    EXPECT_NE(Ini().find("Data2=100-0001"), std::string::npos);
    // Yes writes all sixteen.
    form = Open();
    form->Edits(2)->setText(Q("100-0003"));
    Dialogs->Answers = {TAnswer::Yes};
    form->close();
    Gone();
    EXPECT_EQ(Form->UserTexts().PersDataForm(), nullptr);
    EXPECT_NE(Ini().find("Data2=100-0003"), std::string::npos);
    // The file had no Data16 before, so finding it shows that empty entries are written too.
    EXPECT_NE(Ini().find("Data16="), std::string::npos);
}

TEST_F(PersDataTest, AFailedWriteIsReportedAndTheWindowStays) {
    WriteIni("[PersnalData]\nData3=x\n");
    Make();
    TfrmPersData* form = Open();
    form->Edits(3)->setText(Q("y"));
    // Taking away the write permission makes the save fail. That needs a user bound by file
    // permissions, which root is not.
    ASSERT_EQ(chmod(IniPath().toLocal8Bit().constData(), 0444), 0);
    Dialogs->Answers = {TAnswer::Yes};
    form->close();
    Gone();
    EXPECT_EQ(Form->UserTexts().PersDataForm(), form);
    EXPECT_EQ(Dialogs->Errors, 1);
    EXPECT_EQ(Dialogs->Messages.back(), Q("error: ") + TfrmPersData::WriteFailedText());
    // Makes the file writable again for whatever uses it next.
    chmod(IniPath().toLocal8Bit().constData(), 0644);
}

TEST_F(PersDataTest, ClosingTheMainWindowAsksThePersonalDataQuestionFirst) {
    Make();
    // Changes the document, so that closing the main window has a second question to ask.
    Type("edited");
    TfrmPersData* form = Open();
    form->Edits(1)->setText(Q("名前"));
    // Cancel: both windows stay, and the document's own question is not asked.
    Dialogs->Answers = {TAnswer::Cancel};
    EXPECT_FALSE(Form->close());
    Gone();
    EXPECT_EQ(Dialogs->Questions.size(), 1u);
    EXPECT_EQ(Form->UserTexts().PersDataForm(), form);
    // Yes stores the entries, then the document's question comes.
    Dialogs->Answers = {TAnswer::Yes, TAnswer::No};
    EXPECT_TRUE(Form->close());
    // One question from the cancelled attempt and two from this one.
    EXPECT_EQ(Dialogs->Questions.size(), 3u);
    EXPECT_NE(Ini().find("Data1=名前"), std::string::npos);
}

TEST_F(PersDataTest, CtrlEnterMovesBetweenTheWindowsWithoutALineBreak) {
    TFormMain& f = Make();
    Text("ab");
    // No personal data window is open yet, so there is nowhere to go; even then neither Enter key
    // may break the line.
    QTest::keyClick(&f.Editor(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&f.Editor(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Rows(), "ab");
    TfrmPersData* form = Open();
    // From the personal data window to the main window and back.
    QApplication::setActiveWindow(form);
    EXPECT_EQ(QApplication::activeWindow(), form);
    form->Edits(1)->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Edits(1));
    // Counting the signal shows that the shortcut ran its action, not merely that another window
    // became active.
    int back = 0;
    QObject::connect(form->alFocusMain, &QAction::triggered, [&] { ++back; });
    QTest::keyClick(form->Edits(1), Qt::Key_Return, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(back, 1);
    EXPECT_EQ(QApplication::activeWindow(), &f);
    EXPECT_TRUE(f.Editor().hasFocus());
    int focused = 0;
    QObject::connect(Act("alFocusPersData"), &QAction::triggered, [&] { ++focused; });
    QTest::keyClick(&f.Editor(), Qt::Key_Return, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), form);
    QApplication::setActiveWindow(&f);
    QTest::keyClick(&f.Editor(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    // Once from the main Return key and once from the keypad, each pressed while the main window
    // was active.
    EXPECT_EQ(focused, 2);
    EXPECT_EQ(Rows(), "ab");
}

// ---- Clipboard history ----

TEST_F(UserTextTest, HistoryKeepsTheNewestCopies) {
    WriteIni("[Clipboard]\nClipHisNum=3\n");
    Make();
    for (const char* t : {"A", "B", "C", "D"})
        Copy(Q(t));
    EXPECT_EQ(History(), (QStringList{"D", "C", "B"}));
    Copy(Q("B"));
    EXPECT_EQ(History(), (QStringList{"B", "D", "C"}));
    // Differs from B in case alone, so it takes that entry's place and the list does not grow.
    Copy(Q("b"));
    EXPECT_EQ(History(), (QStringList{"b", "D", "C"}));
    // No text, and an empty text, are not recorded.
    QGuiApplication::clipboard()->clear();
    // An empty clipboard and an empty string are two separate cases; both leave the list alone.
    Copy(QString());
    EXPECT_EQ(History(), (QStringList{"b", "D", "C"}));
}

TEST_F(UserTextTest, HistoryIsOffWhenTheSettingsSaySo) {
    WriteIni("[Clipboard]\nClipHisOn=0\n");
    Make();
    Copy(Q("A"));
    EXPECT_TRUE(History().isEmpty());
    // With the history switched off the command is disabled, while an empty history, tested next,
    // leaves it usable and answers with a beep and a message.
    EXPECT_FALSE(Act("alInsertClipHis")->isEnabled());
}

TEST_F(UserTextTest, NoHistoryBeepsAndSaysSo) {
    Make();
    Trigger("alInsertClipHis");
    EXPECT_EQ(Dialogs->Beeps, 1);
    EXPECT_EQ(Dialogs->Messages.back(), TUserTextCommands::NoHistoryText());
    EXPECT_FALSE(Popup2()->isVisible());
}

TEST_F(UserTextTest, HistoryMenuCaptionsUpToThirtySixEntries) {
    WriteIni("[Clipboard]\nClipHisNum=99\n");
    Make();
    // Counts down so that t1 is copied last and stands first. The 99 in the settings is held to
    // 36, so t37 to t40 fall out.
    for (int i = 40; i >= 1; --i)
        Copy(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(History().size(), 36);
    Trigger("alInsertClipHis");
    const QStringList c = Captions(Popup2());
    ASSERT_EQ(c.size(), 36);
    EXPECT_EQ(c[0], Q("&a： t1"));
    EXPECT_EQ(c[25], Q("&z： t26"));
    EXPECT_EQ(c[26], Q("&0： t27"));
    EXPECT_EQ(c[35], Q("&9： t36"));
    for (QAction* a : Items(Popup2()))
        EXPECT_EQ(a->property("Tag").toInt(), 1);
}

TEST_F(UserTextTest, HistoryLabelsOfOddTexts) {
    Make();
    Copy(Q("a\r\nb\tc&d"));
    Copy(QString(70, QChar(0x3042)));
    // The length is given because the text contains a NUL.
    Copy(QString::fromUtf16(u"x\u0000y", 3));
    Copy(Q("😀😀"));
    Trigger("alInsertClipHis");
    // The newest copy comes first. The emoji entry has an empty label but keeps its place. Seventy
    // double-byte characters are 140 bytes, cut to 58, which is 29 characters. The CRLF and the
    // tab give one blank each, and the & is doubled.
    EXPECT_EQ(Captions(Popup2()),
              (QStringList{Q("&a： "), Q("&b： x y"), Q("&c： ") + QString(29, QChar(0x3042)) + Q("..."),
                           Q("&d： a b c&&d")}));
    // The entry made of characters the code page lacks inserts nothing, after a beep.
    Text("");
    Items(Popup2())[0]->trigger();
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(Dialogs->Beeps, 1);
}

TEST_F(UserTextTest, ChoosingAnEntryMovesItToTheTop) {
    for (const char* toClip : {"0", "1"}) {
        WriteIni(std::string("[Clipboard]\nHisToClip=") + toClip + "\n");
        TFormMain& f = Make();
        for (const char* t : {"one", "two", "three"})
            Copy(Q(t));
        Text("");
        Trigger("alInsertClipHis");
        // Index 2 is the oldest entry, "one".
        Items(Popup2())[2]->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Rows(), "one") << toClip;
        // With HisToClip=1 the chosen text also goes to the clipboard, and that must not add a
        // second entry; the order is the same for both settings.
        EXPECT_EQ(History(), (QStringList{"one", "three", "two"})) << toClip;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), Q(*toClip == '1' ? "one" : "three")) << toClip;
        ClosePopups();
        // Destroys this window before the next round writes new settings and makes another.
        Form.reset();
        (void)f;
    }
    // Without ClipMove the history stays as it is.
    WriteIni("[Clipboard]\nClipMove=0\n");
    Make();
    for (const char* t : {"one", "two", "three"})
        Copy(Q(t));
    Trigger("alInsertClipHis");
    Items(Popup2())[2]->trigger();
    // Choosing the oldest entry leaves the order alone when ClipMove is 0.
    EXPECT_EQ(History(), (QStringList{"three", "two", "one"}));
}

} // namespace
} // namespace kolm::insert::test
