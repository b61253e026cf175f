// Start-up from the settings file and shutdown writing it back.
#include "WindowFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

using namespace kolm;
using namespace kolm::window;
using namespace kolm::window::test;

namespace {

// Checks how the settings file shapes the window at start-up and what shutdown puts back into it.
// The usual path is WriteIni(), then Make(), which builds a window from that file, then reading
// the window and its editor, so the file must be written before the window is made. The shutdown
// tests call FormDestroy() themselves and then parse the file again while the window still exists.
// Text in the file is UTF-8, while the texts compared as raw bytes are held in code page 932. One
// test leaves the window out and sends the whole key table through text and back.
class SettingsTest : public WindowFixture {};

TEST_F(SettingsTest, NoSettingsFileGivesTheDesignedWindow) {
    TFormMain& f = Make();
    EXPECT_EQ(f.pos(), QPoint(30, 40));
    EXPECT_EQ(f.size(), QSize(704, 500));
    EXPECT_EQ(f.FoldMode(), 1);
    EXPECT_TRUE(f.Actions().Action("EditFoldWindow1")->isChecked());
    EXPECT_EQ(f.Editor().ScrollBars(), ssVertical);
    EXPECT_TRUE(f.Editor().Options() & aoAutoFormat);
    EXPECT_EQ(f.Editor().TabSize(), 6);
    EXPECT_EQ(f.Editor().font().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(f.Editor().font().pointSize(), 11);
    // The mask picks six flags, so this also demands that row numbers and the column indicator are
    // off.
    EXPECT_EQ(f.Editor().ViewOpt() & (voCr | voTab | voAnsiSpace | voWrapLine | voRowNum | voColIndicate),
              voCr | voTab | voAnsiSpace | voWrapLine);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KolmEditor - untitled.txt"));
    EXPECT_EQ(f.Panels().Text(1), QString());
    EXPECT_EQ(f.Panels().Text(2), QStringLiteral("1行: 1桁"));
    EXPECT_EQ(f.Panels().Text(3), QStringLiteral("挿入"));
    EXPECT_EQ(f.ImeMode(), imClose);
    // The wrap column comes from the window width at the first resize.
    EXPECT_GT(f.Editor().DefWrapPos(), 3);
    EXPECT_NE(f.Editor().DefWrapPos(), 60);
}

// Each value is moved away from its default first; otherwise a key missed by the writer or the
// reader would still compare equal.
TEST_F(SettingsTest, EveryKeyReadsBackWhatWasWritten) {
    TAppSettings s;
    // A value other than the default for every key of the table.
    for (const TSettingKey& k : SettingKeys()) {
        // Field() gives an untyped pointer to the member, and k.Type alone decides the cast. Color
        // shares int with Int, and both text types share std::string, differing only in the
        // encoding of the bytes.
        void* p = k.Field(s);
        switch (k.Type) {
        case TKeyType::Bool: *static_cast<bool*>(p) = !*static_cast<bool*>(p); break;
        case TKeyType::Int:
        case TKeyType::Color: *static_cast<int*>(p) += 3; break;
        // The letter ä does not exist in code page 932, so a Utf8 key sent through that code page
        // would not come back whole.
        case TKeyType::Utf8: *static_cast<std::string*>(p) += "ä/x"; break;
        case TKeyType::Cp932: *static_cast<std::string*>(p) += "\x82\xa0" "x"; break; // あx
        }
    }
    TIniText ini;
    WriteSettings(ini, s);
    TAppSettings back;
    // Parsing the text anew makes the comparison cover the written form and not just the values
    // held in ini.
    ReadSettings(TIniText(ini.Text()), back);
    for (const TSettingKey& k : SettingKeys()) {
        SCOPED_TRACE(std::string(k.Section) + "/" + k.Key);
        void* a = k.Field(s);
        void* b = k.Field(back);
        switch (k.Type) {
        case TKeyType::Bool: EXPECT_EQ(*static_cast<bool*>(a), *static_cast<bool*>(b)); break;
        case TKeyType::Int:
        case TKeyType::Color: EXPECT_EQ(*static_cast<int*>(a), *static_cast<int*>(b)); break;
        // Covers Utf8 and Cp932, which are both compared byte for byte.
        default: EXPECT_EQ(*static_cast<std::string*>(a), *static_cast<std::string*>(b)); break;
        }
    }
    // The section is matched in exactly this spelling; a change in the key table would leave
    // values stored under it unread.
    EXPECT_NE(ini.Text().find("[PersnalData]"), std::string::npos);
    EXPECT_NE(ini.Text().find("Text9="), std::string::npos);
}

TEST_F(SettingsTest, AFullSettingsFileIsAppliedToTheWindow) {
    WriteIni("[Form]\nTop=100\nLeft=200\nWidth=640\nHeight=480\n"
             "[Color]\nFontColor=255\nColor=16777215\nColRowNo=65280\nColLeftMgn=12345\n"
             "[Display]\nCr=0\nTab=1\nSoftTab=0\nAnsiSpace=0\nWrapLine=0\nRowNum=1\nColIndicate=1\n"
             "RowPich=4\nCharPich=1\nTabSize=8\nAutoIndent=0\nQuoteStr=\xef\xbc\x9e\nHistoryNum=5\n"
             "[Font]\nDisplayName=IPAGothic\nDisplaySize=14\n"
             "[Basic]\nFoldLine=2\nWrapPos=40\nFreeCaret=1\nWordWrap=0\nIME=1\nLastFolderRem=0\n"
             "DefaultFolder=/srv/texts\n"
             "[Clipboard]\nClipHisOn=0\n[RegTxt]\nText3=\xe3\x81\x82\n");
    TFormMain& f = Make();
    TREDaru& ed = f.Editor();
    // QPoint takes x first, so Left=200 and Top=100 give (200, 100).
    EXPECT_EQ(f.pos(), QPoint(200, 100));
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(ed.FontColor(), 255);
    EXPECT_EQ(ed.Color(), 16777215);
    EXPECT_EQ(ed.ColRowNo(), 65280);
    EXPECT_EQ(ed.ColLeftMgn(), 12345); // row numbers on: the margin takes ColLeftMgn
    EXPECT_EQ(ed.ViewOpt() & (voCr | voTab | voAnsiSpace | voWrapLine | voRowNum | voColIndicate),
              voTab | voRowNum | voColIndicate);
    EXPECT_EQ(ed.RowPich(), 4);
    EXPECT_EQ(ed.CharPich(), 1);
    EXPECT_EQ(ed.TabSize(), 8);
    // AutoIndent=0 and WordWrap=0 clear their flags and FreeCaret=1 sets its own; aoAutoFormat
    // stays on in fold mode 2 as it is in mode 1.
    EXPECT_EQ(ed.Options() & (aoAutoIndent | aoFreeCaret | aoWordWrap | aoAutoFormat), aoFreeCaret | aoAutoFormat);
    EXPECT_EQ(ed.font().family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(ed.font().pointSize(), 14);
    EXPECT_EQ(f.FoldMode(), 2);
    EXPECT_TRUE(f.Actions().Action("EditoFoldNum1")->isChecked());
    EXPECT_EQ(ed.ScrollBars(), ssBoth);
    EXPECT_EQ(ed.DefWrapPos(), 40); // mode 2 folds at WrapPos
    EXPECT_EQ(f.ImeMode(), imOpen);
    EXPECT_EQ(f.Folder(), QStringLiteral("/srv/texts"));
    EXPECT_EQ(f.HistoryNum(), 5);
    EXPECT_FALSE(f.ClipHisOn());
    // The file holds this character as the UTF-8 bytes E3 81 82; the window keeps it as 82 A0.
    EXPECT_EQ(f.RegTxt()[3], "\x82\xa0");
    EXPECT_EQ(f.StartSettings().QuoteStr, "\x81\x84"); // ＞ in code page 932
}

TEST_F(SettingsTest, CopiesCascadeByTwentyPixelsAndStartOverAfterSeven) {
    struct Case {
        int copies;
        int offset;
    };
    // The offset is 20 times InstanceNo() less one. Nine copies become number 2 and give 20,
    // fifteen become 8 and give 140. Seven is taken off only once, so sixteen become 9 and give
    // 160, beyond the first round.
    for (const Case c : {Case{1, 0}, Case{2, 20}, Case{8, 140}, Case{9, 20}, Case{15, 140}, Case{16, 160}}) {
        SCOPED_TRACE(c.copies);
        WriteIni("[Form]\nTop=50\nLeft=60\n");
        TFormMain& f = Make({}, c.copies, false);
        EXPECT_EQ(f.pos(), QPoint(60 + c.offset, 50 + c.offset));
        EXPECT_EQ(f.InstanceNo(), c.copies > 8 ? c.copies - 7 : c.copies);
    }
}

// Marks need Tab=1 together with SoftTab=0; SoftTab() itself follows its key whatever Tab says.
TEST_F(SettingsTest, SoftTabHidesTabMarks) {
    struct Case {
        const char* name;
        int tab, softTab;
        bool marks;
    };
    for (const Case c : {Case{"tab", 1, 0, true}, Case{"tab and soft tab", 1, 1, false}, Case{"no tab", 0, 0, false},
                         Case{"soft tab only", 0, 1, false}}) {
        SCOPED_TRACE(c.name);
        WriteIni("[Display]\nTab=" + std::to_string(c.tab) + "\nSoftTab=" + std::to_string(c.softTab) + "\n");
        TFormMain& f = Make({}, 1, false);
        EXPECT_EQ((f.Editor().ViewOpt() & voTab) != 0, c.marks);
        EXPECT_EQ(f.SoftTab(), c.softTab == 1);
    }
}

TEST_F(SettingsTest, UnusableSettingsFilesGiveTheDefaults) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The binary case passes its length so that the zero bytes inside it stay in the string, and
    // "\x7f" stands apart because the E after it would be read as another hex digit. The wrong
    // types mix text, negative numbers, zero and an empty value, and each has to fall back on its
    // own without spoiling the other keys.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", "[Form]\nTop=12\n[Disp"},
        {"binary", std::string("\x7f" "ELF\0\0\x01\x02[Form]\nTop=5\n\0\xff", 24)},
        {"wrong types", "[Form]\nTop=abc\nLeft=1e3\nWidth=-5\nHeight=0\n[Display]\nTabSize=-3\nRowPich=x\n"
                        "HistoryNum=ten\n[Basic]\nFoldLine=seven\nWrapPos=\n[Font]\nDisplaySize=0\n"},
        {"not utf-8", "[Basic]\nDefaultFolder=\x83\x65\x83\x58\x83\x67\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.bytes);
        TFormMain& f = Make({}, 1, false);
        EXPECT_EQ(f.size(), QSize(704, 500));
        EXPECT_EQ(f.Editor().TabSize(), 6);
        EXPECT_EQ(f.Editor().RowPich(), 2);
        EXPECT_EQ(f.HistoryNum(), 10);
        EXPECT_EQ(f.FoldMode(), 1);
        EXPECT_EQ(f.WrapPos(), 70);
        EXPECT_EQ(f.Editor().font().pointSize(), 11);
        // The truncated file has a whole Top=12 line before the cut, so its position is not held
        // to the default. The binary file's Top=5 must have no effect.
        if (std::string(c.name) != "truncated") {
            EXPECT_EQ(f.pos(), QPoint(30, 40));
        }
    }
    // A non-UTF-8 file reads as code page 932.
    EXPECT_EQ(Form->Folder(), QStringLiteral("テスト"));
}

TEST_F(SettingsTest, MaximizedWindow) {
    WriteIni("[Form]\nMaximized=1\n");
    // The window is made without being shown, so the maximized state must already be set by then.
    TFormMain& f = Make({}, 1, false);
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
}

TEST_F(SettingsTest, ShortcutsFromTheSettingsAndTheFirstItemKeepsASharedKey) {
    struct Case {
        const char* name;
        std::string section;
        const char* item;
        QKeySequence expected;
    };
    // A missing key and an empty one differ: the first keeps the designed shortcut, the second
    // removes it. Separator1 and FindNext1 both ask for F3 and the first one wins, so what
    // FindNext1 gets depends on another item's setting as well as its own.
    const std::vector<Case> cases = {
        {"missing key keeps the designed one", "", "New1", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"empty value removes it", "New1=\n", "New1", QKeySequence()},
        {"another key", "Open1=Ctrl+Shift+O\n", "Open1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"unreadable text keeps the designed one", "Save1=Bogus+Q\n", "Save1", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"F3 goes to the separator line, not find next", "", "Separator1", QKeySequence(Qt::Key_F3)},
        {"find next has no key while it is shared", "", "FindNext1", QKeySequence()},
        {"find next gets F3 once the separator line lets it go", "Separator1=\n", "FindNext1",
         QKeySequence(Qt::Key_F3)},
        {"registered texts in their submenu", "RegTxt_3=Alt+3\n", "RegTxt_3", QKeySequence(Qt::ALT | Qt::Key_3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni("[ShortCutKey]\n" + c.section);
        TFormMain& f = Make({}, 1, false);
        EXPECT_EQ(f.Actions().Item(c.item)->shortcut(), c.expected);
    }
}

TEST_F(SettingsTest, APlaceSavedOnALargerScreenIsBroughtInside) {
    // The work area is 1600 x 1000 at (30, 40).
    WriteIni("[Form]\nTop=2000\nLeft=3000\nWidth=800\nHeight=600\n");
    TFormMain& f = Make();
    // The area ends at 30 + 1600 = 1630 across and 40 + 1000 = 1040 down. Taking off the window's
    // 800 and 600 leaves (830, 440), the nearest place that holds it whole.
    EXPECT_EQ(f.pos(), QPoint(830, 440));
    EXPECT_EQ(f.size(), QSize(800, 600));
    WriteIni("[Form]\nTop=-500\nLeft=100\nWidth=2500\nHeight=700\n");
    TFormMain& g = Make();
    // Here the width is too large as well: 2500 is cut to 1600, which leaves 30 as the only
    // possible left edge. The top of -500 is raised to 40, and the height of 700 fits and stays.
    EXPECT_EQ(g.pos(), QPoint(30, 40));
    EXPECT_EQ(g.size(), QSize(1600, 700));
}

TEST_F(SettingsTest, ShutdownWritesItsKeysAndKeepsEverythingElse) {
    WriteIni("; my notes\n[Other]\nKeep=1\n[Form]\nTop=10\nLeft=20\n[Basic]\nFoldLine=0\nWrapPos=33\n"
             "[RegTxt]\nText2=\xe3\x81\x84\n");
    TFormMain& f = Make();
    f.move(111, 222);
    f.resize(600, 400);
    // Called directly so that the written file can be read while the window is still there.
    f.FormDestroy();
    const TIniText ini(Ini());
    // A section the program does not know and a comment line must both come through the rewrite.
    EXPECT_EQ(ini.ReadString("Other", "Keep", ""), "1");
    EXPECT_NE(Ini().find("; my notes"), std::string::npos);
    EXPECT_EQ(ini.ReadInteger("Form", "Left", 0), 111);
    EXPECT_EQ(ini.ReadInteger("Form", "Top", 0), 222);
    EXPECT_EQ(ini.ReadInteger("Form", "Width", 0), 600);
    EXPECT_EQ(ini.ReadInteger("Form", "Height", 0), 400);
    // The fallback of -1 tells a key that was never written from one written as 0.
    EXPECT_EQ(ini.ReadInteger("Form", "Maximized", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Basic", "FoldLine", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Basic", "WrapPos", -1), 33);
    EXPECT_EQ(ini.ReadString("RegTxt", "Text2", ""), "\xe3\x81\x84");
    // Neither this key nor DefaultFolder was in the file, so shutdown adds keys that were missing
    // and does not merely update those present.
    EXPECT_EQ(ini.ReadString("Basic", "LastFolderRem", ""), "1");
    EXPECT_TRUE(ini.KeyExists("Basic", "DefaultFolder"));
}

TEST_F(SettingsTest, ShutdownKeepsThePositionWhenItIsNotToBeRemembered) {
    WriteIni("[Form]\nRemLastWin=0\nTop=10\n");
    TFormMain& f = Make();
    f.move(300, 300);
    f.FormDestroy();
    const TIniText ini(Ini());
    // The window was moved to 300, so the old 10 shows that the place was not written, and the
    // absent Width that no size was added.
    EXPECT_EQ(ini.ReadInteger("Form", "Top", 0), 10);
    EXPECT_FALSE(ini.KeyExists("Form", "Width"));
}

// The user's read-only settings survive the session, and the window says once that they will.
TEST_F(SettingsTest, AReadOnlySettingsFileStaysAsItIsAndTheStatusBarSaysSo) {
    const std::string before = "[Basic]\nFoldLine=2\nWrapPos=40\n";
    WriteIni(before);
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString doc = Path(QStringLiteral("a.txt"));
    WriteBytes(doc, "abc\r\n");
    TFormMain& f = Make({doc});
    EXPECT_EQ(f.WrapPos(), 40);
    EXPECT_EQ(f.Panels().Text(0), TFormMain::SettingsReadOnlyText());
    // Gives shutdown a value that differs from the file's FoldLine=2, so an unwanted write would
    // show in the bytes.
    f.SetFoldMode(0);
    f.FormDestroy();
    EXPECT_EQ(Ini(), before);
    // Write permission must not have been switched on either, not even for the owner.
    EXPECT_EQ(QFileInfo(IniPath()).permissions() &
                  (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(Dialogs->Messages.empty());

    // With the file writable again, a new window has to start with the first panel empty.
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner));
    Make();
    EXPECT_EQ(Form->Panels().Text(0), QString());
}

TEST_F(SettingsTest, ASettingsFileThatCannotBeWrittenIsNotReported) {
    WriteBytes(Path("file"), "x");
    TWindowOptions o;
    // A path below an ordinary file can be neither read nor created, so start-up falls back to the
    // defaults and shutdown has nowhere to write.
    o.SettingsPath = Path("file") + QStringLiteral("/kolmeditor.ini"); // its folder is a file
    auto d = std::make_unique<TFakeDialogs>();
    // The plain pointer is taken before ownership moves into the options, so the messages can
    // still be read afterwards.
    TFakeDialogs* dialogs = d.get();
    o.Dialogs = std::move(d);
    o.Copies = std::make_unique<TFakeCopies>();
    o.WorkArea = WorkArea;
    TFormMain f(std::move(o));
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.FoldMode(), 1);
    f.FormDestroy();
    EXPECT_TRUE(dialogs->Messages.empty());
    // The file standing in the folder's place must not be replaced to make room for the settings.
    EXPECT_EQ(ReadBytes(Path("file")), "x");
}

} // namespace
