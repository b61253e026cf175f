// The fixed-text commands in the main window: the pop-up menus at the caret, what their items
// insert, character by code, and the date and time.
#include "InsertFixture.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdlib>

namespace kolm::insert::test {
namespace {

class InsertWindowTest : public InsertFixture {};

TEST_F(InsertWindowTest, SymbolMenuInsertsABracketPairWithTheCaretAfterIt) {
    TFormMain& f = Make();
    Text("ab");
    f.Core().SetCaretPos({1, 0});
    Trigger("alInsertMark");
    ASSERT_TRUE(Popup2()->isVisible());
    const QList<QAction*> cats = Items(Popup2());
    ASSERT_EQ(cats.size(), 20);
    EXPECT_EQ(cats.front()->text(), Q("&a： 日本語記号"));
    EXPECT_EQ(cats.back()->text(), Q("&t： その他"));
    QMenu* brackets = cats[2]->menu();
    ASSERT_NE(brackets, nullptr);
    EXPECT_EQ(Captions(brackets).size(), 12);
    QAction* pair = Items(brackets)[8];
    EXPECT_EQ(pair->text(), Q("&i： 「」"));
    pair->trigger();
    EXPECT_EQ(Rows(), std::string("a").append(Sjis("「」")).append("b"));
    EXPECT_EQ(f.Core().CaretPos(), (TPoint{5, 0}));
}

TEST_F(InsertWindowTest, ALeafReplacesTheSelectionAsOneUndoStep) {
    TFormMain& f = Make();
    for (const char* action : {"alInsertMark", "alInsertSeparator", "alInsertSeason", "alInsertCliche"}) {
        Text("xyz");
        Select({0, 0}, {2, 0});
        Trigger(action);
        QAction* leaf = Items(Items(Popup2())[1]->menu())[0];
        const std::string hint = leaf->data().toByteArray().toStdString();
        leaf->trigger();
        EXPECT_EQ(Rows(), hint + "z") << action;
        f.Core().Undo();
        EXPECT_EQ(Rows(), "xyz") << action;
        ClosePopups();
    }
}

TEST_F(InsertWindowTest, EachCommandRefillsTheOneMenu) {
    Make();
    Trigger("alInsertMark");
    QPointer<QAction> old = Items(Popup2())[0];
    QPointer<QMenu> oldSub = old->menu();
    ClosePopups();
    Trigger("alInsertSeason");
    EXPECT_EQ(Captions(Popup2()).size(), 12);
    EXPECT_EQ(Captions(Popup2())[11], Q("&l： 12月"));
    // The old items go once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(oldSub.isNull());
    ClosePopups();
    Trigger("alInsertCliche");
    EXPECT_EQ(Captions(Popup2()),
              (QStringList{"&a： 祝福", Q("&b： 感謝"), Q("&c： 懇願"), Q("&d： 祈念"), Q("&e： 結び")}));
}

TEST_F(InsertWindowTest, TheMenuOpensAtTheCaretInsideTheTextArea) {
    TFormMain& f = Make();
    TREDaru& ed = f.Editor();
    Text("abc\r\ndef");
    f.Core().SetCaretPos({2, 1});
    // The editor lacks the focus, as after a click on the main menu: the caret cell still counts.
    ed.clearFocus();
    EXPECT_EQ(f.Inserts().CaretGlobalPoint(), ed.mapToGlobal(ed.CellToPoint({2, 1})));
    // A caret scrolled out of view: the corner of the text area nearest to it.
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "line\r\n";
    Text(many);
    f.Core().SetCaretPos({0, 0});
    ed.SetTopRow(100);
    const TTextRect& r = ed.TextRect();
    EXPECT_EQ(f.Inserts().CaretGlobalPoint(), ed.mapToGlobal(QPoint(r.Left, r.Top)));
}

TEST_F(InsertWindowTest, CharacterByCode) {
    TFormMain& f = Make();
    // nullptr: the box is cancelled.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"82A0", Sjis("あ")},
        {"$8140", Sjis("　")},
        {"41", "A"},
        {"414243", "ABC"},
        {"7FFFFFFF", "\x7F\xFF\xFF\xFF"},
        {"82", "\x82"},
        // Nothing inserted:
        {"", ""},
        {nullptr, ""},
        {"0", ""},
        {"xyz", ""},
        {" 41", ""},
        {"$$41", ""},
        {"FFFFFFFF", ""},
        {"100000000", ""},
        {"４１", ""},
        {"07", ""},
    };
    for (const auto& [answer, bytes] : cases) {
        Text("");
        if (answer) Dialogs->Inputs.push_back(Q(answer));
        Trigger("alInsertCode");
        EXPECT_EQ(Rows(), bytes) << (answer ? answer : "cancelled");
    }
    EXPECT_EQ(Dialogs->InputCaptions.back(), Q("文字コードの指定"));
    // A lone lead byte stays one byte in the saved file, before the next character too.
    Text("");
    Dialogs->Inputs.push_back(Q("82"));
    Trigger("alInsertCode");
    f.Core().InsertText("A");
    EXPECT_EQ(f.Core().SaveToBytes(0), "\x82"
                                       "A");
}

TEST_F(InsertWindowTest, DateAndTimeFromTheClock) {
    TFormMain& f = Make();
    f.Inserts().Clock = [] { return TDateTime{{2005, 3, 7}, 9, 5, 3}; };
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    Text("xx");
    Select({0, 0}, {1, 0});
    Trigger("InsertDateTime");
    EXPECT_EQ(Rows(), "2005/03/07 9:05:03x");
    saved ? setenv("LC_ALL", keep.c_str(), 1) : unsetenv("LC_ALL");
}

} // namespace
} // namespace kolm::insert::test
