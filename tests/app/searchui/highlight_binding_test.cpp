// The highlighting bound to a shown editor: what a double click on a link opens, the hand cursor,
// soft tabs as edits that no paint makes, the HTML rule following the file name, and the handlers
// it wraps.
#include "WidgetFixture.h"

#include <app/searchui/HighlightBinding.h>

#include <vector>

namespace kolm::test {
namespace {

class TRecordingOpener : public app::IUrlOpener {
public:
    void Open(const std::string& location) override { opened.push_back(location); }
    std::vector<std::string> opened;
};

class HighlightBinding : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        binding = std::make_unique<THighlightBinding>(*ed, opener);
    }
    void TearDown() override {
        binding.reset();
        EditorFixture::TearDown();
    }
    // Rows, then one paint, which fills the link colours.
    void Shown(std::string_view desc) {
        Rows(desc);
        Grab();
    }

    TRecordingOpener opener;
    std::unique_ptr<THighlightBinding> binding;
};

TEST_F(HighlightBinding, DoubleClickOnALinkOpensExactlyThatLink) {
    const struct {
        const char* name;
        const char* row;
        int col;
        const char* opened;
    } cases[] = {
        {"url between words", "see https://example.com/a?b=1 now\r", 12, "https://example.com/a?b=1"},
        {"mail address with its full stop", "to foo.bar@example.jp. ok\r", 5, "MailTo:foo.bar@example.jp."},
    };
    for (const auto& c : cases) {
        opener.opened.clear();
        Shown(std::string(c.row) + "|next");
        DoubleClick(CellCentre(0, c.col));
        ASSERT_EQ(opener.opened.size(), 1u) << c.name;
        EXPECT_EQ(opener.opened[0], c.opened) << c.name;
    }
    // Plain text opens nothing.
    opener.opened.clear();
    DoubleClick(CellCentre(1, 1));
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(HighlightBinding, AFoldedLinkIsColouredOnEveryRowAndOpensWhole) {
    Shown("see https://example.com/neko/|index.html now\r|next");
    const QImage img = Grab();
    const QColor url(0, 0, 255); // the default URL colour
    EXPECT_TRUE(InkIs(img, Cells(0, 4, 25), kWhite, url));
    EXPECT_TRUE(InkIs(img, Cells(1, 0, 10), kWhite, url)) << "the row the link is folded into";
    EXPECT_TRUE(InkIs(img, Cells(1, 11, 3), kWhite, kBlack));
    for (const int row : {0, 1}) {
        opener.opened.clear();
        DoubleClick(CellCentre(row, row == 0 ? 10 : 3));
        EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/neko/index.html"}) << row;
    }
    Move(CellCentre(1, 3));
    EXPECT_EQ(ed->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(HighlightBinding, HandCursorOverALinkOnly) {
    Shown("go http://example.com/ now\r|plain");
    Move(CellCentre(0, 8));
    EXPECT_EQ(ed->cursor().shape(), Qt::PointingHandCursor);
    Move(CellCentre(0, 1));
    EXPECT_EQ(ed->cursor().shape(), Qt::IBeamCursor);
    Move(CellCentre(0, 10));
    EXPECT_EQ(ed->cursor().shape(), Qt::PointingHandCursor);
    Move(CellCentre(1, 2));
    EXPECT_EQ(ed->cursor().shape(), Qt::IBeamCursor);

    // Links shown but not opened by a double click: no hand.
    app::THighlightOptions o = binding->Options();
    o.OpenURL = false;
    binding->SetOptions(o);
    Grab();
    Move(CellCentre(0, 8));
    EXPECT_EQ(ed->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(HighlightBinding, SoftTabsTurnTabsIntoSpacesAsEditsThatAPaintNeverMakes) {
    Shown("a\tb\r|c");
    ASSERT_EQ(core().Rows(0), "a\tb\r"); // soft tabs are off by default
    core().SetEdited(false);
    app::THighlightOptions o = binding->Options();
    o.SoftTab = true;
    binding->SetOptions(o);
    const std::string spaces(std::size_t(ed->TabSize() - 1), ' ');
    EXPECT_EQ(core().Rows(0), "a" + spaces + "b\r") << "switched on: the whole document";
    EXPECT_TRUE(core().Edited());

    // A typed tab stays through the paint that shows it; once the key's event is done it goes,
    // with the caret after the spaces.
    core().SetCaretPos({1, 1});
    Key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Grab();
    EXPECT_EQ(core().Rows(1), "c\t");
    for (int i = 0; i < 1000 && core().Rows(1) == "c\t"; ++i)
        QApplication::processEvents();
    EXPECT_EQ(core().Rows(1), "c" + spaces);
    EXPECT_EQ(core().CaretPos(), (TPoint{ed->TabSize(), 1}));
}

TEST_F(HighlightBinding, TagColoursFollowTheFileName) {
    const struct {
        const char* name;
        const char* file;
        bool tags;
    } cases[] = {
        {"html", "/home/u/page.html", true},
        {"htm", "page.htm", true},
        {"upper-case extension", "PAGE.HTML", false},
        {"text file", "notes.txt", false},
    };
    for (const auto& c : cases) {
        binding->SetFileName(QString::fromUtf8(c.file));
        Shown("<b>x</b>\r|");
        const TColAttrList* list = core().RowAttr(0).ColAttr.get();
        const TColAttr lt = list ? list->Get(0) : TColAttr{};
        EXPECT_EQ(lt.Active != 0, c.tags) << c.name;
        if (c.tags) {
            EXPECT_EQ(lt.Color, app::clTagColor) << c.name;
        }
    }
}

TEST_F(HighlightBinding, KeepsTheHandlersItWrapsAndMayGoFirst) {
    binding.reset();
    int dbl = 0, before = 0;
    ed->OnDblClick = [&] { ++dbl; };
    core().OnBeforeChange = [&](int, std::string&, bool&) { ++before; };
    binding = std::make_unique<THighlightBinding>(*ed, opener);
    Shown("http://a.example/\r|x");
    DoubleClick(CellCentre(0, 3));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"http://a.example/"});
    EXPECT_EQ(dbl, 1);
    EXPECT_GT(before, 0);

    // Gone before the editor: the events still reach the older handlers, and nothing else.
    binding.reset();
    Shown("http://a.example/\r|x");
    DoubleClick(CellCentre(0, 3));
    EXPECT_EQ(dbl, 2);
    EXPECT_EQ(opener.opened.size(), 1u);
}

} // namespace
} // namespace kolm::test
