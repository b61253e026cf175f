// Painting checked on the pixels of the cells that matter: marks, colours, selection, margin,
// ruler, the row-paint event and repainting only what changed.
#include "WidgetFixture.h"

#include <editor/Colors.h>

#include <cstdlib>

namespace kolm::test {
namespace {

const QColor kMark(0xBF, 0xBF, 0xBF); // white window less 0x404040
const QColor kMaroon(0x80, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kFuchsia(255, 0, 255);

// The wrap line and the ruler are switched off for these tests because both add pixels of their
// own: the wrap line uses the mark colour, and the ruler takes the first row. Tests that need
// either one switch it back on.
class WidgetPaint : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ed->SetViewOpt(ed->ViewOpt() & ~(voWrapLine | voColIndicate));
    }
};

TEST_F(WidgetPaint, TabMarksInTheMarkColour) {
    // In the text given to Rows, '|' separates rows and '\r' ends a paragraph, so this is two
    // rows. In the second, the tab starts at column 3 and the next tab stop is 4, leaving it a
    // single cell.
    Rows("\tx\r|abc\ty");
    const QImage img = Grab();
    // A tab at column 0 with TabSize 4 is "--->"; one that ends a column later is ">" alone.
    for (int col = 0; col < 4; ++col)
        EXPECT_TRUE(InkIs(img, Cells(0, col), kWhite, kMark)) << "column " << col;
    EXPECT_TRUE(InkIs(img, Cells(0, 4), kWhite, kBlack));
    EXPECT_EQ(InkCount(img, Cells(1, 3), kWhite) > 0, true);
    EXPECT_TRUE(InkIs(img, Cells(1, 3), kWhite, kMark));
    EXPECT_TRUE(InkIs(img, Cells(1, 2), kWhite, kBlack));
    // The ">" and "-" differ in shape: the tab end has more ink than a fill cell's single stroke.
    EXPECT_NE(InkCount(img, Cells(0, 3), kWhite), InkCount(img, Cells(0, 0), kWhite));

    ed->SetViewOpt(ed->ViewOpt() & ~voTab);
    const QImage plain = Grab();
    // Without the option the tab leaves its four cells empty, yet the x stays at column 4: the
    // option changes what is drawn, not the layout.
    EXPECT_EQ(InkCount(plain, Cells(0, 0, 4), kWhite), 0);
    EXPECT_TRUE(InkIs(plain, Cells(0, 4), kWhite, kBlack));
}

TEST_F(WidgetPaint, FullWidthSpaceMarkOnlyWithTheOption) {
    // Three double-byte characters of two cells each: the full-width space covers columns 2 and 3,
    // the last character columns 4 and 5.
    Rows(Sjis("あ　い"));
    ed->SetViewOpt(ed->ViewOpt() | voAnsiSpace);
    const QImage on = Grab();
    EXPECT_TRUE(InkIs(on, Cells(0, 2, 2), kWhite, kMark));
    EXPECT_TRUE(InkIs(on, Cells(0, 0, 2), kWhite, kBlack));
    ed->SetViewOpt(ed->ViewOpt() & ~voAnsiSpace);
    const QImage off = Grab();
    EXPECT_EQ(InkCount(off, Cells(0, 2, 2), kWhite), 0);
    EXPECT_TRUE(InkIs(off, Cells(0, 4, 2), kWhite, kBlack));
}

TEST_F(WidgetPaint, ParagraphEndMarkAndEndOfFile) {
    Rows("\r|");
    ed->SetViewOpt(ed->ViewOpt() | voCr);
    const QImage on = Grab();
    // The mark is a square with sides of CharHeight, and a cell is about half as wide as it is
    // high, so the check covers two cells.
    EXPECT_TRUE(InkIs(on, Cells(0, 0, 2), kWhite, kMaroon));
    ed->SetViewOpt(ed->ViewOpt() & ~voCr);
    const QImage off = Grab();
    EXPECT_EQ(InkCount(off, Cells(0, 0, 2), kWhite), 0);
    // The paragraph-end bitmaps come in three template sizes.
    EXPECT_EQ(ed->CrMarks().Normal().size(), QSize(ed->CharHeight(), ed->CharHeight()));
}

TEST_F(WidgetPaint, EmptyDocumentShowsEofAtColumnZeroAndWindowColourBelow) {
    Rows("");
    // The fold mark is off by default. With it on, the test shows that the end-of-file text is
    // still drawn in full.
    ed->SetViewOpt(ed->ViewOpt() | voFoldMark);
    const QImage img = Grab();
    EXPECT_TRUE(InkIs(img, Cells(0, 0, 5), kWhite, kMaroon));
    // Five characters' worth of ink, more than the fold mark alone would leave in two cells.
    EXPECT_GT(InkCount(img, Cells(0, 2, 3), kWhite), 0);
    const QRect below(ed->TextRect().Left, Cells(1, 0).top(), 200, 3 * ed->RowHeight());
    EXPECT_EQ(Share(img, below, kWhite), 1.0);
}

TEST_F(WidgetPaint, WholeRowSelectionFillsToTheRightEdge) {
    Rows("ab\r|cd\r|ef");
    // Anchor and active row select whole rows, here 0 to 1 inclusive. Unlike a character
    // selection, this colours the row beyond its text as well.
    core().SelArea().SetRowAnchor(0);
    core().SelArea().SetRowActive(1);
    const QImage img = Grab();
    const int right = ed->TextRect().Right;
    for (int row : {0, 1}) {
        // A strip 18 pixels wide that stops 2 pixels short of the right edge, far from the two
        // letters, so only background can be in it.
        const QRect edge(right - 20, Cells(row, 0).top(), 18, ed->RowHeight());
        EXPECT_EQ(Share(img, edge, kHighlight), 1.0) << "row " << row;
        EXPECT_TRUE(InkIs(img, Cells(row, 0, 2), kHighlight, kWhite)) << "row " << row;
    }
    const QRect edge2(right - 20, Cells(2, 0).top(), 18, ed->RowHeight());
    EXPECT_EQ(Share(img, edge2, kWhite), 1.0);
}

TEST_F(WidgetPaint, CharacterSelectionAndInvertedColoursOnAColouredRow) {
    Rows("abcdef\r|ghijkl");
    // Colour values hold blue in the high byte and red in the low one, so 0x00FFFF is red plus
    // green, and 0x0000FF in later tests is red.
    core().RowAttr(1).BkColor = 0x00FFFF; // yellow
    // Points are {column, row}. The selection runs from column 2 of row 0 up to, but not
    // including, column 3 of row 1: "cdef" and then "ghi".
    core().SelArea().SetAnchorPos({2, 0});
    core().SelArea().SetActivePos({3, 1});
    const QImage img = Grab();
    EXPECT_EQ(Share(img, Cells(0, 0, 2), kHighlight), 0.0);
    EXPECT_TRUE(InkIs(img, Cells(0, 2, 4), kHighlight, kWhite));
    // The selection starts mid-row, so the part beyond the text keeps the row background.
    EXPECT_EQ(Share(img, Cells(0, 10, 3), kWhite), 1.0);
    // Selected text on a coloured row: text in the row background on the text colour.
    const QColor yellow(255, 255, 0);
    EXPECT_TRUE(InkIs(img, Cells(1, 0, 3), kBlack, yellow));
    EXPECT_TRUE(InkIs(img, Cells(1, 3, 3), yellow, kBlack));
}

TEST_F(WidgetPaint, KeywordsWholeWordsIgnoringCase) {
    // Start columns: Begin 0, BEGIN 6, beginning 12, begin 22, the double-byte character 27,
    // begin2 30. The checks below rely on them, so a change to this text moves every later column.
    Rows(Sjis("Begin BEGIN beginning begin日 begin2 x"));
    ed->SetKeywords({"begin"});
    ed->SetColKeyWord(0x0000FF); // red
    const QImage img = Grab();
    EXPECT_TRUE(InkIs(img, Cells(0, 0, 5), kWhite, kRed));
    EXPECT_TRUE(InkIs(img, Cells(0, 6, 5), kWhite, kRed));
    EXPECT_TRUE(InkIs(img, Cells(0, 12, 9), kWhite, kBlack)); // the word goes on
    EXPECT_TRUE(InkIs(img, Cells(0, 22, 5), kWhite, kRed));   // ended by a double-byte character
    EXPECT_TRUE(InkIs(img, Cells(0, 27, 2), kWhite, kBlack));
    // This holds only while no keyword contains a digit: SetKeywords turns the characters of its
    // words into word characters, and with "x2" in the list the 2 would no longer end a word.
    EXPECT_TRUE(InkIs(img, Cells(0, 30, 5), kWhite, kRed)); // digits end words
    EXPECT_TRUE(InkIs(img, Cells(0, 35, 1), kWhite, kBlack));
    // Scrolled into the middle of a keyword, the keyword is still drawn whole.
    ed->SetLeftCol(8);
    const QImage scrolled = Grab();
    // Cells takes document columns, not screen columns. Columns 8 to 10 are the last three letters
    // of BEGIN, which starts at column 6, left of the visible part.
    EXPECT_TRUE(InkIs(scrolled, Cells(0, 8, 3), kWhite, kRed));
    // Without the option, no keyword colour.
    ed->SetLeftCol(0);
    ed->SetViewOpt(ed->ViewOpt() & ~voKeyWord);
    EXPECT_TRUE(InkIs(Grab(), Cells(0, 0, 5), kWhite, kBlack));
}

TEST_F(WidgetPaint, DependenceCharactersAndHalfWidthKatakana) {
    // The circled one is a double-byte character in columns 0 and 1, the katakana a single byte in
    // column 2, and the plain letter follows in column 3.
    Rows(Sjis("①ｱa"));
    const QImage on = Grab();
    EXPECT_TRUE(InkIs(on, Cells(0, 0, 2), kWhite, kFuchsia));
    EXPECT_TRUE(InkIs(on, Cells(0, 2), kWhite, kFuchsia));
    EXPECT_TRUE(InkIs(on, Cells(0, 3), kWhite, kBlack));
    // Each kind of character has an option of its own. With both cleared, all three cells fall
    // back to the text colour.
    ed->SetViewOpt(ed->ViewOpt() & ~(voHankana | voDependence));
    const QImage off = Grab();
    EXPECT_TRUE(InkIs(off, Cells(0, 0, 3), kWhite, kBlack));
}

TEST_F(WidgetPaint, IndentationDotsAlsoWhenScrolledIntoTheIndent) {
    Rows("abc\r|de");
    // The indent belongs to the row's attributes, not to its text: "de" moves to column 4 and the
    // marks fill columns 0 to 3.
    core().RowAttr(1).Indent = 4;
    const QImage img = Grab();
    for (int col = 0; col < 4; ++col)
        EXPECT_TRUE(InkIs(img, Cells(1, col), kWhite, kMark)) << "column " << col;
    EXPECT_TRUE(InkIs(img, Cells(1, 4, 2), kWhite, kBlack));
    // Columns 2 and 3 are now the only indent cells in view. They must keep their marks, and the
    // text must still begin at document column 4.
    ed->SetLeftCol(2);
    const QImage scrolled = Grab();
    EXPECT_TRUE(InkIs(scrolled, Cells(1, 2, 2), kWhite, kMark));
    EXPECT_TRUE(InkIs(scrolled, Cells(1, 4, 2), kWhite, kBlack));
    ed->SetLeftCol(0);
    ed->SetViewOpt(ed->ViewOpt() & ~voIndent);
    EXPECT_EQ(InkCount(Grab(), Cells(1, 0, 4), kWhite), 0);
}

TEST_F(WidgetPaint, BytesThatAreNoCharacterKeepTheirCellsAsBoxes) {
    // The literal is split because a hex escape takes in every hex digit that follows, so "\xFF"
    // directly before b would be read as one longer number. The last byte is a lead byte with no
    // trail byte. Byte 0x01 is also what DisplayForm writes for indentation, but as part of the
    // text it has to show ink.
    Rows(std::string("a\xFF"
                     "b\x80"
                     "c\x01"
                     "d\x82",
                     8));
    const QImage img = Grab();
    for (int col : {1, 3, 5, 7})
        EXPECT_GT(InkCount(img, Cells(0, col), kWhite), 0) << "column " << col;
    // The letters stay on their own cells.
    for (int col : {0, 2, 4, 6})
        EXPECT_TRUE(InkIs(img, Cells(0, col), kWhite, kBlack)) << "column " << col;
}

// A NUL byte has a mark of its own: a crossed box in the mark colour, where other control bytes
// show a plain box in the text colour.
TEST_F(WidgetPaint, NulShowsAsACrossedBoxInTheMarkColour) {
    // The length must be given, since a std::string built from the bare literal would end at the
    // first NUL. The six bytes take one cell each: NUL in columns 1 and 5, the control byte 0x02
    // in column 3.
    Rows(std::string("a\0b\002c\0", 6));
    const QImage img = Grab();
    for (int col : {1, 5}) {
        EXPECT_GT(InkCount(img, Cells(0, col), kWhite), 0) << "column " << col;
        EXPECT_TRUE(InkIs(img, Cells(0, col), kWhite, kMark)) << "column " << col;
    }
    EXPECT_TRUE(InkIs(img, Cells(0, 3), kWhite, kBlack));
    // The cross adds strokes to the outline, so the NUL cell must hold more ink than the plain box
    // in column 3.
    EXPECT_GT(InkCount(img, Cells(0, 1), kWhite), InkCount(img, Cells(0, 3), kWhite));
    for (int col : {0, 2, 4})
        EXPECT_TRUE(InkIs(img, Cells(0, col), kWhite, kBlack)) << "column " << col;
}

TEST_F(WidgetPaint, RowNumbersInTheMargin) {
    Rows("a\r|b");
    ed->SetColRowNo(0x0000FF);
    const QImage img = Grab();
    const int cw = ed->CharWidth();
    // The default format "%5d:" makes six cells: four blanks, the digit in cell 4 and the colon in
    // cell 5. The margin begins at the widget's left edge, hence x counts from 0 and not from
    // TextRect.
    const QRect digit(4 * cw, Cells(0, 0).top(), cw, ed->RowHeight());
    const QRect colon(5 * cw, Cells(0, 0).top(), cw, ed->RowHeight());
    const QRect blanks(0, Cells(0, 0).top(), 4 * cw, ed->RowHeight());
    EXPECT_TRUE(InkIs(img, digit, kWhite, kRed));
    EXPECT_TRUE(InkIs(img, colon, kWhite, kRed));
    EXPECT_EQ(InkCount(img, blanks, kWhite), 0);
    std::vector<int> seen;
    // The handler receives the formatted number by reference and may replace it. For row 1 the "*"
    // is drawn from the left edge, so cell 0 gets ink and cells 4 and 5, where the number stood,
    // become blank.
    ed->OnDrawLeftMgn = [&](int index, const QRect&, std::string& aStr, bool&) {
        seen.push_back(index);
        if (index == 1) aStr = "*";
    };
    const QImage custom = Grab();
    EXPECT_EQ(InkCount(custom, QRect(0, Cells(1, 0).top(), cw, ed->RowHeight()), kWhite) > 0, true);
    EXPECT_EQ(InkCount(custom, QRect(4 * cw, Cells(1, 0).top(), 2 * cw, ed->RowHeight()), kWhite), 0);
    // One call for each existing row, in order, and none for the empty area below the last row.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST_F(WidgetPaint, RulerMarksAndTheCaretColumn) {
    ed->SetViewOpt(ed->ViewOpt() | voColIndicate);
    Rows("abc\r|def");
    // Without this the wrap column would be the default of 60. The value 20 gives the ruler mark a
    // known cell to be checked in.
    core().RowAttr(0).WrapPos = 20;
    core().SetCaretPos({2, 0});
    bool called = false;
    ed->OnDrawColIndi = [&](const QRect& r, bool) { called = r.height() == ed->RowHeight(); };
    const QImage img = Grab();
    EXPECT_TRUE(called);
    const QColor face(0xC0, 0xC0, 0xC0);
    const int top = 0;
    // Cells counts text rows, which begin below the ruler, so ruler cells are worked out by hand.
    // They share the left edge and the width of the text columns.
    auto rulerCell = [&](int col) {
        return QRect(ed->TextRect().Left + col * ed->CharWidth(), top, ed->CharWidth(), ed->RowHeight());
    };
    EXPECT_TRUE(InkIs(img, rulerCell(20), face, kMaroon)); // "<" at the wrap column
    // A share of 0.3 is enough because the digits cover part of the highlighted cell.
    EXPECT_GT(Share(img, rulerCell(2), kHighlight), 0.3);  // caret column number highlighted
    EXPECT_EQ(Share(img, rulerCell(5), kHighlight), 0.0);
    // Not while a character selection exists.
    core().SelArea().SetAnchorPos({0, 0});
    core().SelArea().SetActivePos({1, 0});
    EXPECT_EQ(Share(Grab(), rulerCell(2), kHighlight), 0.0);
}

TEST_F(WidgetPaint, WrapLineAtTheRowsWrapColumn) {
    ed->SetViewOpt(ed->ViewOpt() | voWrapLine);
    Rows("abc\r|def");
    // Each row draws its own piece of the line at the left edge of its wrap column. Two different
    // columns make it possible to see that the line of row 1 does not run through row 0.
    core().RowAttr(0).WrapPos = 10;
    core().RowAttr(1).WrapPos = 12;
    const QImage img = Grab();
    const int x0 = Cells(0, 10).left(), x1 = Cells(1, 12).left();
    EXPECT_EQ(Dist(img.pixel(x0, Cells(0, 0).center().y()), kMark), 0);
    EXPECT_EQ(Dist(img.pixel(x1, Cells(1, 0).center().y()), kMark), 0);
    EXPECT_NE(Dist(img.pixel(x1, Cells(0, 0).center().y()), kMark), 0);
    // voWrapLine is still set here; clearing aoAutoFormat alone is enough to remove the line.
    ed->SetOptions(0); // no automatic formatting, no wrap line
    EXPECT_NE(Dist(Grab().pixel(x0, Cells(0, 0).center().y()), kMark), 0);
}

TEST_F(WidgetPaint, DrawLineChangesShowInTheSamePaint) {
    Rows("http://x y\r|zz");
    std::vector<std::string> strings;
    ed->OnDrawLine = [&](int index, const QRect& rect, const std::string& tabExStr, bool&) {
        EXPECT_EQ(rect.height(), ed->RowHeight());
        strings.push_back(tabExStr);
        if (index == 0) {
            TColAttrList& ca = core().ColAttr(0);
            for (int i = 0; i < 8; ++i)
                ca[std::size_t(i)] = TColAttr{0x0000FF, fsUnderline, 1};
        } else {
            core().RowAttr(1).BkColor = 0x00FF00;
        }
    };
    const QImage img = Grab();
    // ASSERT rather than EXPECT, since the next lines index into the vector and must not run if it
    // is too short.
    ASSERT_GE(strings.size(), 2u);
    EXPECT_EQ(strings[0], "http://x y\r");
    EXPECT_EQ(strings[1], "zz\n"); // a row that ends no paragraph gets LF
    EXPECT_TRUE(InkIs(img, Cells(0, 0, 8), kWhite, kRed));
    EXPECT_TRUE(InkIs(img, Cells(0, 9), kWhite, kBlack));
    // Columns 8 to 10 lie beyond "zz", so the new row background has to reach past the text as
    // well.
    EXPECT_EQ(Share(img, Cells(1, 8, 3), QColor(0, 255, 0)), 1.0);
    // With the variable set to a directory, the image is also saved there for viewing. The result
    // of the test does not depend on it.
    if (const char* out = std::getenv("KOLM_WIDGET_SHOTS"))
        img.save(QString::fromLocal8Bit(out) + QStringLiteral("/drawline.png"));
}

TEST_F(WidgetPaint, ARecordNeverSetPaintsInTheDefaultLookAndIsLeftAsItIs) {
    Rows("ab\r|cd\r|ef");
    TRowAttr& unset = core().RowAttr(1);
    unset = TRowAttr(); // black on black, fold width 0
    unset.Indent = 2;
    // Text and attributes are recorded before the paint and compared afterwards: painting may
    // substitute a default look on screen but must not write it back into the rows.
    const std::string rows = Describe(core());
    std::vector<TRowAttr> before;
    for (int r = 0; r < core().RowCount(); ++r)
        before.push_back(core().RowAttr(r));
    const QImage img = Grab();
    EXPECT_EQ(Describe(core()), rows);
    for (int r = 0; r < core().RowCount(); ++r)
        EXPECT_TRUE(core().RowAttr(r).SameLook(before[std::size_t(r)])) << "row " << r;
    EXPECT_EQ(Share(img, Cells(1, 4, 3), kWhite), 1.0);
    // Black ink stands in columns 0 and 1, where an Indent of 2 in an ordinary record would put
    // dots in the mark colour.
    EXPECT_TRUE(InkIs(img, Cells(1, 0, 2), kWhite, kBlack));
}

TEST_F(WidgetPaint, RowsLeftToTheHostStayDirty) {
    Rows("ab\r|cd");
    core().MarkDirty(1);
    // Clearing defaultDraw leaves the row to the host. The control then neither counts it as
    // painted nor clears its dirty flag, so row 0 is the only one counted.
    ed->OnDrawLine = [&](int index, const QRect&, const std::string&, bool& defaultDraw) {
        defaultDraw = index != 1;
    };
    ed->ResetRowsPainted();
    Grab();
    EXPECT_FALSE(core().IsDirty(0));
    EXPECT_TRUE(core().IsDirty(1));
    EXPECT_EQ(ed->RowsPainted(), 1);
}

TEST_F(WidgetPaint, DirtyRowRepaintPaintsOnlyTheChangedRows) {
    std::string doc;
    for (int i = 0; i < 40; ++i)
        doc += "row " + std::to_string(i) + "\r|";
    doc += "end";
    Rows(doc);
    // Paints still pending from loading the text are delivered first. Otherwise they would be
    // counted together with the repaint of row 3.
    QApplication::processEvents();
    ed->ResetRowsPainted();
    core().SetRow(3, "changed\r");
    core().RepaintDirtyRows();
    QApplication::processEvents();
    EXPECT_EQ(ed->RowsPainted(), 1);
    // A moved top row means a full paint.
    ed->ResetRowsPainted();
    ed->SetTopRow(1);
    QApplication::processEvents();
    // VisibleRowCount leaves out a partly visible row at the bottom, so the count is only a lower
    // bound.
    EXPECT_GE(ed->RowsPainted(), core().VisibleRowCount());
}

TEST_F(WidgetPaint, LongRowsScrolledToTheirMiddleMapColumnsToBytes) {
    std::string units;
    for (int i = 0; i < 3000; ++i)
        units += "ab\t"; // four columns each with TabSize 4
    // Each unit is three bytes but four columns, so column 8000 is the start of unit 2000, at byte
    // 6000. Attributes are indexed by byte; mistaking a column for a byte would colour the wrong
    // cell.
    Rows(units);
    ed->OnDrawLine = [&](int index, const QRect&, const std::string&, bool&) {
        core().ColAttr(index)[6000] = TColAttr{0x0000FF, 0, 1}; // the "a" of unit 2000
    };
    ed->SetLeftCol(8000);
    const QImage img = Grab();
    EXPECT_TRUE(InkIs(img, Cells(0, 8000), kWhite, kRed));
    EXPECT_TRUE(InkIs(img, Cells(0, 8001), kWhite, kBlack));
    EXPECT_TRUE(InkIs(img, Cells(0, 8002, 2), kWhite, kMark));
    EXPECT_TRUE(InkIs(img, Cells(0, 8004), kWhite, kBlack));
    // The same row index with other text of the same length is drawn anew.
    std::string other;
    for (int i = 0; i < 2250; ++i)
        other += "abc\t";
    // 2250 units of four bytes give the same 9000 bytes as before, so comparing only row index and
    // length would miss the change. Bytes and columns now coincide: column 8002 is a c and 8003
    // its tab, and byte 6000 lies left of the view.
    core().SetRow(0, other);
    const QImage changed = Grab();
    EXPECT_TRUE(InkIs(changed, Cells(0, 8002), kWhite, kBlack));
    EXPECT_TRUE(InkIs(changed, Cells(0, 8003), kWhite, kMark));
    EXPECT_TRUE(InkIs(changed, Cells(0, 8000), kWhite, kBlack)); // byte 6000 now lies out of view
}

TEST(WidgetDisplayForm, MatchesTheCoresTabExpansionOnRandomBytes) {
    // Tabs, mark bytes, lead bytes (also before a tab or at the end) and ordinary text.
    const char alphabet[] = {'\t',   '\x0B', '\x01', '\x81', '\x82', '\xE0',
                             '\x40', '\x9F', 'a',    ' ',    '\r',   '\xA0'};
    TREDaruCore core;
    // A fixed seed makes each run produce the same texts, so a failing round can be repeated.
    // Unsigned arithmetic wraps by definition.
    unsigned seed = 7;
    std::string out;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int len = int(seed % 40);
        for (int i = 0; i < len; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The high bits choose the character, because the low bits of such a generator repeat
            // in short cycles.
            text.push_back(alphabet[(seed >> 16) % sizeof(alphabet)]);
        }
        const int tab = 1 + int(seed % 8), indent = int((seed >> 8) % 4);
        core.SetTabSize(tab);
        // The same output string serves all rounds, so DisplayForm has to replace its old contents
        // rather than append. ExpandTab knows nothing of the indent, so the expected value gets
        // one 0x01 per indent column in front.
        TREDaru::DisplayForm(text, indent, tab, out);
        EXPECT_EQ(out, std::string(std::size_t(indent), '\x01') + core.ExpandTab(text, false))
            << "round " << round;
        // One more step outside the inner loop: when seed is a multiple of 40 the text is empty
        // and the inner loop never advances it, so every later round would repeat the same empty
        // case.
        seed = seed * 1103515245u + 12345u;
    }
}

} // namespace
} // namespace kolm::test
