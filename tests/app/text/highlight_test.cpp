// Link, quote and tag highlighting: which bytes of a row get which entries, the row colour of
// quoted rows, soft tabs, and what double clicks open and where the hand cursor shows.
#include <app/text/Highlight.h>
#include <cp932/ByteClass.h>

#include <DocFixture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kolm::app {
namespace {

using test::Describe;
using test::SetRows;
using test::Sjis;

class FakeOpener : public IUrlOpener {
public:
    std::vector<std::string> Opened;
    void Open(const std::string& location) override { Opened.push_back(location); }
};

class HighlightTest : public ::testing::Test {
protected:
    // The order matters: hl is initialised from ed and opener, so both must be declared before it.
    TREDaruCore ed;
    FakeOpener opener;
    THighlighter hl{ed, opener};

    void SetUp() override {
        // Row changes reach the highlighter through this hook. Painting is not wired up: a test
        // calls EditorDrawLine itself for each row whose entries it wants.
        ed.OnBeforeChange = [this](int index, std::string& newLine, bool&) {
            hl.EditorBeforeChange(index, newLine);
        };
    }

    // One letter per byte of row 0: '.' plain or inactive, 'U' URL, 'M' mail, 'T' tag,
    // 'A' quote or equals sign, 'C' comment mark, '?' anything else that is active.
    std::string Marks(int row = 0) {
        std::string out;
        // Null while the row has no entries; its bytes then count as inactive.
        const TColAttrList* list = ed.RowAttr(row).ColAttr.get();
        const THighlightOptions& o = hl.Options();
        for (std::size_t i = 0; i < ed.Rows(row).size(); ++i) {
            const TColAttr e = list ? list->Get(i) : TColAttr{};
            // Tested before the colours, so an entry that has a link colour but is switched off
            // also reads as '.'. A test that cares about the difference has to look at the list
            // itself.
            if (!e.Active)
                out += '.';
            else if (e.Color == o.ColURL && e.Style == fsUnderline)
                out += 'U';
            else if (e.Color == o.ColMail && e.Style == fsUnderline)
                out += 'M';
            else if (e.Color == clTagColor && e.Style == 0)
                out += 'T';
            else if (e.Color == clAttrColor && e.Style == 0)
                out += 'A';
            else if (e.Color == clCommentColor && e.Style == 0)
                out += 'C';
            else
                out += '?';
        }
        return out;
    }

    // Replaces the whole document but draws and reads row 0 only. Text folded over several rows
    // needs DrawAll.
    std::string Draw(const std::string& row) {
        SetRows(ed, row);
        hl.EditorDrawLine(0);
        return Marks();
    }

    // Every row drawn, their marks joined by '|' as the rows are.
    std::string DrawAll() {
        std::string out;
        for (int r = 0; r < ed.RowCount(); ++r) {
            hl.EditorDrawLine(r);
            if (r > 0) out += '|';
            out += Marks(r);
        }
        return out;
    }
};

// The marks have one letter per byte, so a Japanese character takes two. In the folded cases '|'
// parts the rows in both strings.
struct TLinkCase {
    const char* name;
    std::string row;
    std::string marks;
};

class LinkColours : public HighlightTest, public ::testing::WithParamInterface<TLinkCase> {};

TEST_P(LinkColours, MarkTheLinkBytes) {
    EXPECT_EQ(Draw(GetParam().row), GetParam().marks);
}

// Two cases need working out. In "ThreeUrlsTouching" the comma is a URL character, so the first
// link runs on through the second for 16 bytes and only "<" stops it. In "MailInsideUrl" the
// address is taken outwards from the "@": "/" is a mail character and ":" is not, so "//u@h/" is
// coloured as mail over the last six bytes of the URL.
const TLinkCase kLinkCases[] = {
    {"Https", "see https://ex.jp/a?b=1 next", "....UUUUUUUUUUUUUUUUUUU....."},
    {"Ftp", "ftp://h/x y", "UUUUUUUUU.."},
    {"File", "(file:///t) x", ".UUUUUUUUUU.."},
    {"UpperCaseIsNoPrefix", "HTTP://ex.jp", "............"},
    {"TwoUrls", "http://a b http://c", "UUUUUUUU...UUUUUUUU"},
    {"ThreeUrlsTouching", "http://a,ftp://b<file://c", "UUUUUUUUUUUUUUUU.UUUUUUUU"},
    {"EndsBeforeJapanese", "http://a.jp" + Sjis("日本"), "UUUUUUUUUUU...."},
    // A kanji whose trail byte is h (0x88 0x68) is no start of http://.
    {"PrefixOnATrailByte",
     "\x88"
     "http://a",
     "........."},
    {"Mail", "to taro.y@ex.co.jp. ok", "...MMMMMMMMMMMMMMMM..."},
    {"MailEndsAtSpace", "a@b c", "MMM.."},
    {"AtWithNothingBefore", "@ x@y", "..MMM"},
    // ニ ends in j: that trail byte is not part of the address.
    {"MailAfterATrailLetter", Sjis("ニ") + "@ex.jp", "........"},
    {"MailInsideUrl", "http://u@h/", "UUUUUMMMMMM"},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LinkColours, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Links of a paragraph folded over several rows, drawn row by row ('|' between the rows).
const TLinkCase kFoldedLinkCases[] = {
    {"UrlOverTwoRows", "see https://example.com/ne|ko/index.html end\r",
     "....UUUUUUUUUUUUUUUUUUUUUU|UUUUUUUUUUUUU....."},
    {"UrlOverThreeRows", "http://aa|bbbbbb|cc d", "UUUUUUUUU|UUUUUU|UU.."},
    {"PrefixCutByTheFold", "x htt|p://a b", "..UUU|UUUUU.."},
    {"PrefixCutInItsSlashes", "http:/|/a", "UUUUUU|UU"},
    {"MailOverTwoRows", "to taro.ya|mada@ex.jp ok", "...MMMMMMM|MMMMMMMMMM..."},
    {"AtSignAtTheRowStart", "abc|@d.jp", "MMM|MMMMM"},
    {"ParagraphEndStopsALink", "http://a\r|bc", "UUUUUUUU.|.."},
    {"SpaceBeforeTheFold", "http://a |bc", "UUUUUUUU.|.."},
    // ニ ends in j, which is no address character before the "@" on the next row.
    {"TrailLetterBeforeTheFold", Sjis("ニ") + "|@ex.jp", "..|......"},
};

class FoldedLinkColours : public HighlightTest, public ::testing::WithParamInterface<TLinkCase> {};

TEST_P(FoldedLinkColours, ColourEveryRowOfTheLink) {
    SetRows(ed, GetParam().row);
    EXPECT_EQ(DrawAll(), GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldedLinkColours, ::testing::ValuesIn(kFoldedLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Folding a paragraph anywhere changes none of its link colours: drawn row by row it shows what
// it shows in one row.
TEST_F(HighlightTest, FoldedParagraphsColourAsInOneRow) {
    // Whole and broken prefixes, characters that end a link, and ニ, whose trail byte is the letter
    // j. A walk that went byte by byte and not by character would take that byte into a link.
    const std::vector<std::string> pieces{"http://", "https://", "ftp://",   "a",        "b",
                                          "@",       ".",        "/",        ":",        " ",
                                          "(",       "[",        Sjis("日"), Sjis("ニ"), "ht"};
    // A fixed seed, so every run draws the same paragraphs and a failure can be repeated.
    std::mt19937 rng(12);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int n = 1 + int(rng() % 40);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % pieces.size()];
        const std::string whole = Draw(text);
        // Cut the paragraph into rows at character starts.
        std::string desc;
        // Steps by whole characters, so a two-byte character is never split between rows. There is
        // no cut at 0, which would make an empty first row; elsewhere about one character in four
        // starts a new row.
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t len = cp932::CharLenAt(text, i);
            if (i > 0 && rng() % 4 == 0) desc += '|';
            desc.append(text, i, len);
            i += len;
        }
        SetRows(ed, desc);
        std::string folded = DrawAll();
        // '|' is not one of the mark letters, so this takes out the row separators and nothing
        // else.
        folded.erase(std::remove(folded.begin(), folded.end(), '|'), folded.end());
        ASSERT_EQ(folded, whole) << desc;
    }
}

TEST_F(HighlightTest, AChangeRepaintsTheRowsALinkFoldsInto) {
    SetRows(ed, "see abc|xyz|def|ghi.jp end\r|next");
    DrawAll();
    // Drops the dirty marks left by filling and drawing the document, so the ones checked below
    // come from PutRow alone.
    for (int r = 0; r < ed.RowCount(); ++r)
        ed.ClearDirty(r);
    // An "@" in the middle row makes an address of the rows around it.
    ed.PutRow(2, "@ef", true);
    EXPECT_TRUE(ed.IsDirty(0));
    EXPECT_TRUE(ed.IsDirty(1));
    EXPECT_TRUE(ed.IsDirty(3));
    EXPECT_FALSE(ed.IsDirty(4)) << "the next paragraph";
    EXPECT_EQ(DrawAll(), "....MMM|MMM|MMM|MMMMMM.....|....");
}

TEST_F(HighlightTest, HandCursorOverEveryRowOfAFoldedLink) {
    SetRows(ed, "go http://ex|ample.jp/a b|x");
    // The cursor goes by the entries that drawing leaves, so the rows are drawn before the mouse
    // moves.
    DrawAll();
    auto at = [&](int col, int row) {
        // The middle of a cell: the text starts 10 pixels in, a cell is 10 wide and a row 20 high.
        // Column 5 of row 1 is the point (65, 25).
        return hl.EditorMouseMove(false, 10 + col * 10 + 5, row * 20 + 5, {0, 10, 20, 10, false});
    };
    EXPECT_EQ(at(5, 0), TLinkCursor::Hand);
    EXPECT_EQ(at(3, 1), TLinkCursor::Hand);
    // Row 1 is "ample.jp/a b": the link ends at column 9, and column 11 is the "b" after the
    // space.
    EXPECT_EQ(at(11, 1), TLinkCursor::IBeam);
}

TEST_F(HighlightTest, LinksKeepTheirColoursInactiveWhenLinksAreOff) {
    // This one option covers mail addresses as well as URLs. The entries are still written with
    // colour and underline, only with Active at 0, at byte 2 for the URL and byte 11 for the
    // address.
    hl.Options().DspURL = false;
    SetRows(ed, "x http://a y@z");
    hl.EditorDrawLine(0);
    EXPECT_EQ(Marks(), "..............");
    const TColAttrList& list = ed.ColAttr(0);
    EXPECT_EQ(list.Get(2), (TColAttr{hl.Options().ColURL, fsUnderline, 0}));
    EXPECT_EQ(list.Get(11), (TColAttr{hl.Options().ColMail, fsUnderline, 0}));
}

struct TQuoteCase {
    const char* name;
    std::string row;
    bool quoted; // else the font colour; rows with nothing but blanks keep the colour they had
    bool kept = false;
};

class QuoteRows : public HighlightTest, public ::testing::WithParamInterface<TQuoteCase> {};

TEST_P(QuoteRows, TakeTheQuoteColour) {
    const TQuoteCase& c = GetParam();
    // Three marks in a row, the last of them two bytes long. The '|' is a mark itself and no
    // separator; in the rows it is written "\\|" because a bare bar would start a new row.
    hl.Options().QuoteStr = ">|" + Sjis("＞");
    SetRows(ed, c.row);
    // Set before the draw, so the two blank cases can show that the draw left the colour alone.
    const TColor before = 0x123456;
    ed.RowAttr(0).Color = before;
    hl.EditorDrawLine(0);
    EXPECT_EQ(ed.RowAttr(0).Color, c.kept ? before : c.quoted ? hl.Options().ColQuote : ed.FontColor());
}

// Only plain spaces and tabs may stand before the mark. A full-width space counts as text, so the
// ">" after it makes no quote, and neither does a mark at the end of a row.
const TQuoteCase kQuoteCases[] = {
    {"Angle", "> quoted\r", true},
    {"Bar", "\\| quoted\r", true},
    {"AfterSpacesAndTab", "  \t> quoted\r", true},
    {"FullWidthMark", Sjis("＞引用"), true},
    {"Plain", "plain >\r", false},
    {"AfterFullWidthSpace", Sjis("　") + ">", false},
    {"Empty", "", false, true},
    {"BlankParagraph", "   \r", false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuoteRows, ::testing::ValuesIn(kQuoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The quote colour is a row's own: a folded quoted paragraph shows it on the rows that start
// with a quote mark, as the help says.
TEST_F(HighlightTest, QuoteColourGoesByRowsNotParagraphs) {
    SetRows(ed, "> a quoted para|graph that folds |> twice\r|plain");
    std::vector<bool> quoted;
    for (int r = 0; r < ed.RowCount(); ++r) {
        hl.EditorDrawLine(r);
        quoted.push_back(ed.RowAttr(r).Color == hl.Options().ColQuote);
    }
    // Row 2 is in the middle of the paragraph but starts with ">", so it is coloured, while row 1
    // of the same paragraph is not.
    EXPECT_EQ(quoted, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HighlightTest, QuoteColouringOffGivesTheFontColour) {
    hl.Options().DspQuote = false;
    SetRows(ed, "> quoted");
    // Switched off, the draw still writes the row colour: an old one is replaced by the font
    // colour and does not stay.
    ed.RowAttr(0).Color = 0x123456;
    hl.EditorDrawLine(0);
    EXPECT_EQ(ed.RowAttr(0).Color, ed.FontColor());
}

TEST_F(HighlightTest, HtmlTagsInHtmlFilesOnly) {
    const std::string row = "<a href=\"x.htm\">link</a>\r";
    hl.Options().FileName = "/home/u/page.html";
    SetRows(ed, row);
    ed.RowAttr(0).Color = 0x123456;
    hl.EditorDrawLine(0);
    // "<a", ">" and "</a>" are tag bytes, and the equals sign and the two quotes have their own
    // colour. The attribute name and the value between the quotes stay plain.
    EXPECT_EQ(Marks(), "TT.....AA.....AT....TTTT.");
    EXPECT_EQ(ed.RowAttr(0).Color, 0x123456) << "the row colour is left alone in HTML files";

    hl.Options().FileName = "/home/u/page.htm";
    // Only the four bytes that open the comment and the three that close it are coloured, not the
    // text between them.
    EXPECT_EQ(Draw("<!-- c --><br/>"), "CCCC...CCCTTTTT");

    // The walk of an HTML file left tag entries; the same file under another name shows none.
    hl.Options().FileName = "/home/u/PAGE.HTM";
    hl.EditorDrawLine(0);
    EXPECT_EQ(Marks(), "...............");
    // The end of the whole path decides; a folder called x.html does not make its files HTML.
    hl.Options().FileName = "/home/u/x.html/notes.txt";
    EXPECT_EQ(Draw(row), ".........................");
}

TEST_F(HighlightTest, TagNamesNeverTakeHalfACharacter) {
    hl.Options().FileName = "a.html";
    // ニ ends in the letter j: the run of letters before ">" stops at the character.
    EXPECT_EQ(Draw("<b>" + Sjis("ニ") + "x>"), "TTT..TT");
}

TEST_F(HighlightTest, SoftTabsTurnTabsIntoSpacesAsAnEditAndDrawingNeverWritesTheText) {
    ed.SetTabSize(4);
    hl.Options().SoftTab = true;
    // A tab fills up to the next multiple of four. After "a" it is worth three spaces, at the
    // start of a row four.
    SetRows(ed, "a\tb\r|c\r|\td");
    int changes = 0;
    // Set after the rows are filled, so only later changes are counted.
    ed.OnChange = [&] { ++changes; };
    for (int r = 0; r < ed.RowCount(); ++r)
        hl.EditorDrawLine(r);
    EXPECT_EQ(Describe(ed), "a\tb\r|c\r|\td") << "drawing reads the text only";
    EXPECT_FALSE(ed.Edited());
    EXPECT_EQ(changes, 0);

    // Starts at row 1: the tab in row 0 stays, row 1 has none, and row 2 is the one change
    // counted.
    hl.ExpandSoftTabs(1);
    EXPECT_EQ(Describe(ed), "a\tb\r|c\r|    d") << "the rows before the first one asked for stay";
    EXPECT_EQ(changes, 1) << "a row without tabs is left alone";
    hl.ExpandSoftTabs();
    EXPECT_EQ(Describe(ed), "a   b\r|c\r|    d");
    EXPECT_TRUE(ed.Edited());
    // Takes back the second pass only; the four spaces in row 2 came from the first.
    ed.Undo();
    EXPECT_EQ(Describe(ed), "a\tb\r|c\r|    d") << "each pass is one undo step";

    // The undo has put the tab back in row 0, so there is something to expand, and with the option
    // off the call leaves it.
    hl.Options().SoftTab = false;
    hl.ExpandSoftTabs();
    EXPECT_EQ(ed.Rows(0), "a\tb\r");
}

TEST_F(HighlightTest, ARowChangeDropsStaleLinkEntriesOnly) {
    SetRows(ed, "x http://a\r|y@z\r|<b>");
    hl.Options().FileName = "t.html";
    for (int r = 0; r < 3; ++r)
        hl.EditorDrawLine(r);
    for (int r = 0; r < 3; ++r) {
        // Makes sure each row had entries to lose, or the checks below would pass on rows that
        // never had any.
        ASSERT_TRUE(ed.RowAttr(r).ColAttr);
        // The same text is put back: any write to a row counts as a change, even one that alters
        // nothing.
        ed.SetRow(r, ed.Rows(r));
    }
    EXPECT_FALSE(ed.RowAttr(0).ColAttr);
    EXPECT_FALSE(ed.RowAttr(1).ColAttr);
    EXPECT_TRUE(ed.RowAttr(2).ColAttr) << "tag entries are rewritten by every draw";
}

TEST_F(HighlightTest, DoubleClickOpensExactlyTheSelectedLink) {
    SetRows(ed, "go http://ex.jp/a?q=1#top now\r|mail taro@ex.jp\r|plain");
    // EditorDblClick works on the selection, not on a mouse position, so the word that a real
    // double click would select is set up by hand.
    auto click = [&](TPoint from, TPoint to) {
        ed.SelArea().SetAnchorPos(from);
        ed.SelArea().SetActivePos(to);
        hl.EditorDblClick();
    };
    // The URL is 22 bytes long from byte 3, the address in the next row 10 bytes from byte 5. The
    // third click selects plain text and adds nothing to the list.
    click({3, 0}, {25, 0});
    click({5, 1}, {15, 1});
    click({0, 2}, {5, 2});
    EXPECT_EQ(opener.Opened, (std::vector<std::string>{"http://ex.jp/a?q=1#top", "MailTo:taro@ex.jp"}));

    opener.Opened.clear();
    // Each kind of link has its own switch, so both must be off before neither click opens
    // anything.
    hl.Options().OpenURL = false;
    hl.Options().SendMail = false;
    click({3, 0}, {25, 0});
    click({5, 1}, {15, 1});
    EXPECT_TRUE(opener.Opened.empty());
}

// The selected text is in the code page of the document. The location is plain ASCII, with other
// characters written as percent escapes of their UTF-8 bytes.
struct TLocationCase {
    const char* name;
    std::string selected;
    std::string location;
};

class LinkLocations : public ::testing::TestWithParam<TLocationCase> {};

TEST_P(LinkLocations, AreTheTextShown) {
    const auto got = LinkToOpen(GetParam().selected, THighlightOptions{});
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, GetParam().location);
}

// In a URL a "%" with two hex digits after it is an escape already and stays, while a lone one
// becomes %25. The first "#" starts the fragment, so only a second one is escaped. An address is
// taken literally: "%41" becomes "%2541", and "&", "/", "#" and "[" are escaped too.
const TLocationCase kLocationCases[] = {
    {"PlainUrl", "https://ex.jp/a/b.html?x=1&y=(2)", "https://ex.jp/a/b.html?x=1&y=(2)"},
    {"QuoteInUrl", "http://ex.jp/\"q\"", "http://ex.jp/%22q%22"},
    {"EscapesStay", "http://ex.jp/a%20b", "http://ex.jp/a%20b"},
    {"LonePercent", "http://ex.jp/100%", "http://ex.jp/100%25"},
    {"SecondHash", "http://ex.jp/#a#b", "http://ex.jp/#a%23b"},
    {"JapaneseAfterUrl", "http://ex.jp/" + Sjis("日"), "http://ex.jp/%E6%97%A5"},
    {"Mail", "taro.y+x@ex.jp", "MailTo:taro.y+x@ex.jp"},
    {"MailWithReservedBytes", "a%41&b/c#d[e@ex.jp", "MailTo:a%2541%26b%2Fc%23d%5Be@ex.jp"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinkLocations, ::testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole selection has to be one link. "a@b c" is refused here, although in a drawn row the
// "a@b" part of it is coloured.
TEST(LinkLocation, NothingForOtherText) {
    const THighlightOptions o;
    EXPECT_FALSE(LinkToOpen("see http://a", o)) << "the selection must start with the prefix";
    EXPECT_FALSE(LinkToOpen("no mail", o));
    EXPECT_FALSE(LinkToOpen("a@b c", o)) << "a space is no address character";
    EXPECT_FALSE(LinkToOpen("", o));
}

TEST(LinkCharacters, AreExactlyTheListedBytes) {
    std::string url, mail;
    // Counted in an int, since an unsigned char would wrap from 255 to 0 and never end the loop.
    // Going upwards gives the strings in byte order.
    for (int b = 0; b < 256; ++b) {
        if (IsUrlChar(static_cast<unsigned char>(b))) url.push_back(char(b));
        if (IsMailChar(static_cast<unsigned char>(b))) mail.push_back(char(b));
    }
    // No byte from 0x80 up is in either list, which is why a link ends before Japanese text. "<"
    // and ">" are in neither; "[" is a mail character only and ":" a URL character only.
    EXPECT_EQ(url, "!\"#$%&'()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz~");
    EXPECT_EQ(mail, "#$%&+-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ[_abcdefghijklmnopqrstuvwxyz~");
}

TEST(UrlPrefix, FirstPosition) {
    EXPECT_EQ(FirstUrlPos("x ftp://a http://b"), 3);
    EXPECT_EQ(FirstUrlPos("https://a"), 1);
    EXPECT_EQ(FirstUrlPos("http:/a file:/ ://"), 0);
}

TEST_F(HighlightTest, HandCursorOverLinksOnly) {
    SetRows(ed, "see http://x.jp a@b\r|plain");
    hl.EditorDrawLine(0);
    hl.EditorDrawLine(1);
    // There are three answers: Hand on a link that a double click would open, IBeam elsewhere in a
    // row that has links, and Unchanged where the highlighter has no say in the cursor.
    auto at = [&](int col, int row, bool left = false, const TCellGeometry& geo = {0, 10, 20, 10, false}) {
        return hl.EditorMouseMove(left, 10 + col * 10 + 5, row * 20 + 5, geo);
    };
    EXPECT_EQ(at(5, 0), TLinkCursor::Hand);
    EXPECT_EQ(at(17, 0), TLinkCursor::Hand) << "the mail address";
    EXPECT_EQ(at(1, 0), TLinkCursor::IBeam);
    EXPECT_EQ(at(4, 0), TLinkCursor::Hand);
    EXPECT_EQ(at(3, 1), TLinkCursor::Unchanged) << "a row without links";
    EXPECT_EQ(at(5, 0, true), TLinkCursor::Unchanged) << "while the left button is down";
    // With the ruler on, the text starts one band of 20 pixels lower, so the point for row 1 falls
    // on row 0.
    EXPECT_EQ(at(5, 1, false, {0, 10, 20, 10, true}), TLinkCursor::Hand) << "the ruler takes the first band";
    EXPECT_EQ(at(5, 5), TLinkCursor::Unchanged) << "below the text";

    hl.Options().OpenURL = false;
    EXPECT_EQ(at(5, 0), TLinkCursor::IBeam);
    EXPECT_EQ(at(17, 0), TLinkCursor::Hand);
    // Takes effect without another draw, and takes the hand from the mail address as well.
    hl.Options().DspURL = false;
    EXPECT_EQ(at(17, 0), TLinkCursor::Unchanged);
}

TEST_F(HighlightTest, TheFirstByteOfARowNeverShowsTheHand) {
    SetRows(ed, "http://x.jp");
    hl.EditorDrawLine(0);
    // It is the start of the row that counts, not the start of the link: in the test above the
    // first byte of a link at column 4 does show the hand.
    EXPECT_EQ(hl.EditorMouseMove(false, 10 + 5, 5, {0, 10, 20, 10, false}), TLinkCursor::IBeam);
    EXPECT_EQ(hl.EditorMouseMove(false, 10 + 15, 5, {0, 10, 20, 10, false}), TLinkCursor::Hand);
}

} // namespace
} // namespace kolm::app
