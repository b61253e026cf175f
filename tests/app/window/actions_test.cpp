// The menu table, command enabling, hints, the help book and the Readme, the about box and the
// filters.
#include "WindowFixture.h"

#include <app/searchui/SearchDialog.h>
#include <app/window/AboutBox.h>
#include <app/window/HelpWindow.h>
#include <cp932/Convert.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QToolBar>

#include <set>

using namespace kolm;
using namespace kolm::window;
using namespace kolm::window::test;

namespace {

// Checks the window's command tables against what is really built from them: menu items, actions,
// hints, help topics and dialog filters. The ActionsTest cases go through WindowFixture, where
// Make() builds the main form, Type() edits its document and Dialogs records the boxes asked for.
// The HelpBookTest and FilterTest cases need no main form. They read the help pages from the Qt
// resources and the Readme from disk, or call a plain function, and so hold the texts to the same
// action table and dialogs that the program uses.
class ActionsTest : public WindowFixture {};

TEST_F(ActionsTest, EveryItemOfTheMenuTableIsBuiltWithItsTag) {
    TFormMain& f = Make();
    std::set<std::string> names;
    // Tags depend on an item's place and name. Top-level items and separators carry 0, five listed
    // items 2, and the RegTxt_ items 10 plus their last digit, so RegTxt_3 has 13; the rest carry
    // 1. Only the last character is read, so this rule holds for single-digit items only.
    for (const auto& it : f.Actions().Items()) {
        const TMenuDef& d = *it.Def;
        if (!*d.Name)
            continue; // unnamed separators
        SCOPED_TRACE(d.Name);
        EXPECT_TRUE(names.insert(d.Name).second) << "item names are the settings keys: unique";
        ASSERT_NE(f.Actions().Item(d.Name), nullptr);
        // Items without an action name, such as submenus, have no action to look up.
        if (d.Action) {
            EXPECT_NE(f.Actions().Action(d.Action), nullptr);
        }
        const std::string n = d.Name;
        if (it.Depth == 0 || d.IsSeparator())
            EXPECT_EQ(d.Tag, 0);
        else if (n == "RegTxt" || n == "ToolCount" || n == "ToolConvert" || n == "ToolLine" || n == "A3")
            EXPECT_EQ(d.Tag, 2);
        else if (n.rfind("RegTxt_", 0) == 0)
            EXPECT_EQ(d.Tag, 10 + (n.back() - '0'));
        else
            EXPECT_EQ(d.Tag, 1);
    }
    const QStringList menus = [&] {
        QStringList l;
        for (QAction* a : f.menuBar()->actions())
            l << a->text();
        return l;
    }();
    // The list is compared in order, so moving a top-level menu fails here as well as renaming
    // one.
    EXPECT_EQ(menus, (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"), QStringLiteral("挿入(&I)"),
                                  QStringLiteral("検索(&S)"), QStringLiteral("ツール(&T)"), QStringLiteral("ヘルプ(&H)")}));
    EXPECT_EQ(f.Actions().Item("SearchforHelpOn1")->text(), QStringLiteral("キーワード検索(&T)"));
    EXPECT_EQ(f.Actions().Item("Exit1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Z));
    EXPECT_EQ(f.Actions().Item("RegTxt_0")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    // The count includes the separators, which a tool bar also holds as actions.
    EXPECT_EQ(f.ToolBar()->actions().size(), 25);
}

TEST_F(ActionsTest, CommandsNotBuiltYetStayDisabledAndSaySo) {
    const QString a = Path("a.txt");
    // The document needs text, because an empty one disables submenus such as ToolCount by itself
    // and the checks at the end would fail.
    WriteBytes(a, "text\r\n");
    TFormMain& f = Make({a});
    for (const TActionDef& d : ActionDefs()) {
        SCOPED_TRACE(d.Name);
        QAction* act = f.Actions().Action(d.Name);
        if (!d.Available) {
            EXPECT_FALSE(act->isEnabled());
            EXPECT_TRUE(act->toolTip().contains(NotAvailableText()));
        } else {
            EXPECT_FALSE(act->toolTip().contains(NotAvailableText()));
        }
        EXPECT_EQ(act->statusTip().isEmpty(), false);
    }
    // The submenus whose commands are all built.
    for (const char* sub : {"ToolConvert", "ToolCount", "W1"})
        EXPECT_TRUE(f.Actions().Item(sub)->isEnabled()) << sub;
}

TEST_F(ActionsTest, CommandsFollowTheDocumentTheSelectionAndUndo) {
    TFormMain& f = Make();
    QAction* selectAll = f.Actions().Action("EditSelectAll1");
    QAction* copy = f.Actions().Action("EditCopy1");
    QAction* undo = f.Actions().Action("EditUndo1");
    EXPECT_FALSE(selectAll->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    Type("a");
    EXPECT_TRUE(selectAll->isEnabled());
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(f.Panels().Text(1), TFormMain::ModifiedText());
    // Selecting comes before deleting: copy is enabled only by a selection, and deleting
    // everything empties the document, which must switch select all off again.
    selectAll->trigger();
    EXPECT_TRUE(copy->isEnabled());
    f.Actions().Action("EditDelete1")->trigger();
    EXPECT_EQ(Rows(), "");
    EXPECT_FALSE(selectAll->isEnabled());
    // One undo restores the deleted text, and that in turn makes redo available.
    undo->trigger();
    EXPECT_EQ(Rows(), "a");
    EXPECT_TRUE(f.Actions().Action("EditRedo1")->isEnabled());
}

TEST_F(ActionsTest, HintsShowTheirLongPartInPanelZero) {
    TFormMain& f = Make();
    // Qt delivers a hovered action's status tip as this event, so sending it by hand tests the
    // window's own handling without a mouse.
    QStatusTipEvent tip(f.Actions().Action("FileOpen1")->statusTip());
    QApplication::sendEvent(&f, &tip);
    EXPECT_EQ(f.Panels().Text(0), QStringLiteral("既存のファイルを開く"));
    EXPECT_EQ(f.Actions().Action("FileOpen1")->toolTip(), QStringLiteral("開く"));
    // A hint is two parts joined by a bar: the tool tip takes the part before it, the panel the
    // part after it.
    f.DisplayHint(QStringLiteral("短い|長い説明"));
    EXPECT_EQ(f.Panels().Text(0), QStringLiteral("長い説明"));
}

TEST_F(ActionsTest, HelpBookContentsKeywordsAndContextTopics) {
    THelpWindow help(HelpSearchPaths(Dir.path())); // the built-in copy
    ASSERT_FALSE(help.Topics().empty());
    for (int n : {21, 25, 26, 27, 28, 35, 41, 45, 50, 52}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(help.ShowContext(n));
    }
    // Showing basic.html first makes the fallback visible: the unknown number 9999 returns false
    // and still moves the window to index.html.
    help.ShowContext(25);
    EXPECT_EQ(help.CurrentPage(), QStringLiteral("basic.html"));
    EXPECT_FALSE(help.ShowContext(9999));
    EXPECT_EQ(help.CurrentPage(), QStringLiteral("index.html"));
    const auto hits = help.Search(QStringLiteral("整形保存"));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->Page, QStringLiteral("file.html"));
    help.close();

    const auto topics = ParseHelpTopics(QStringLiteral("# comment\n10\ta.html\tA\tx,y\nbad line\nzz\tb.html\tB\n"
                                                       "11\t../up.html\tC\n12\tc.html\tC\n"));
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].Keywords, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(topics[1].Number, 12);
}

TEST_F(ActionsTest, AboutBoxAndVersion) {
    TFormMain& f = Make();
    f.Actions().Action("HelpAbout1")->trigger();
    EXPECT_EQ(Dialogs->Abouts, 1);
    EXPECT_EQ(ProgramName(), QStringLiteral("KolmEditor"));
    // The expected version comes from the build's own macro, so raising it needs no change here.
    EXPECT_EQ(ProgramVersion(), QStringLiteral(KOLM_PROJECT_VERSION));
}

// A caption as the help book writes it: without its mnemonic and dots.
QString PlainCaption(QString caption) {
    // Removes a one-character mnemonic in brackets wherever it stands, but three dots only at the
    // end: "検索(&S)..." becomes "検索".
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|\\.\\.\\.$")));
    return caption;
}

QString HelpPage(const QString& page) {
    QFile f(QStringLiteral(":/help/") + page);
    // ASSERT cannot be used in a function that returns a value. After a failed open the test goes
    // on with an empty page, so later text checks may fail too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Every command is built, so neither the help book nor the Readme may still say that one is coming.
TEST(HelpBookTest, NoCommandIsNamedAsComing) {
    for (const TActionDef& d : ActionDefs())
        EXPECT_TRUE(d.Available) << d.Name;
    std::vector<std::pair<QString, QString>> texts;
    for (const QString& page : QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}))
        texts.emplace_back(page, HelpPage(page));
    QFile readme(QStringLiteral(KOLM_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // The Readme is stored in code page 932 and must be converted before it can be compared with
    // the UTF-8 phrases below.
    texts.emplace_back(QStringLiteral("Readme.txt"),
                       QString::fromStdString(cp932::ToUtf8(readme.readAll().toStdString())));
    // Guards against an empty listing, which would let the loop pass without checking a page. More
    // than 10 texts means at least ten pages besides the Readme.
    ASSERT_GT(texts.size(), 10u);
    for (const auto& [name, text] : texts)
        for (const char* coming : {"これから作ります", "まだ使えません", "まだありません"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(coming))) << name.toStdString() << ": " << coming;
}

// The search page names the choices of the find and replace dialogs as they read.
TEST(HelpBookTest, TheSearchPageNamesTheDialogsChoices) {
    const QString page = HelpPage(QStringLiteral("search.html"));
    for (TSearchDialog::TKind kind : {TSearchDialog::skFind, TSearchDialog::skReplace}) {
        TSearchDialog d(kind);
        const auto boxes = d.findChildren<QCheckBox*>();
        // Without this check a dialog with no check boxes would pass unnoticed.
        ASSERT_FALSE(boxes.isEmpty());
        for (const QCheckBox* box : boxes)
            EXPECT_TRUE(page.contains(PlainCaption(box->text()))) << box->text().toStdString();
    }
}

TEST(FilterTest, PipeFiltersBecomeQtFilters) {
    // The input alternates caption and pattern, split by bars. Each pair becomes "caption
    // (patterns)", pairs are joined by two semicolons, and the semicolons between patterns turn
    // into spaces. The pattern *.* becomes *, which also matches names without a dot, while the
    // caption keeps its own *.* text.
    EXPECT_EQ(QtFilter(QStringLiteral("テキスト(*.txt)|*.txt|HTML(*.htm;*.html)|*.htm;*.html|すべて(*.*)|*.*")),
              QStringLiteral("テキスト(*.txt) (*.txt);;HTML(*.htm;*.html) (*.htm *.html);;すべて(*.*) (*)"));
    EXPECT_EQ(QtFilter(QString()), QString());
}

} // namespace
