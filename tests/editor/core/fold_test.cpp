// Folding: where a row breaks (Japanese rules, word wrap, budgets), how FoldRow redistributes a
// paragraph, what moves with the bytes, and the whole-document fold and join.
#include <DocFixture.h>
#include <editor/core/UndoGroup.h>

#include <gtest/gtest.h>

#include <string>

using namespace kolm;
using kolm::test::Describe;
using kolm::test::SetRows;
using kolm::test::Sjis;

namespace {

// Both sets include aoAutoFormat because the width has no effect on folding without it; with
// options 0 a fold splits at CRs and nowhere else.
constexpr TREDaruOptions Jpn = aoAutoFormat | aoJpnBanBreak;
constexpr TREDaruOptions Word = aoAutoFormat | aoWordWrap;

// Loads rows exactly as written: '|' separates rows and \r stays in its row as the paragraph end,
// so "abc\r|" is the row "abc\r" followed by an empty last row. No folding happens here, which
// lets a test start from rows that are too long or too short for the width. Calling it again on
// the same editor replaces the document.
void Prepare(TREDaruCore& ed, TREDaruOptions options, int width, const std::string& rows, int tabSize = 4) {
    ed.SetOptions(options);
    ed.SetTabSize(tabSize);
    ed.SetDefWrapPos(width);
    SetRows(ed, rows);
}

// n counts copies, not bytes: twelve Shift-JIS ellipses make 24 bytes. Zero or a negative n gives
// an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

// ---- The break search ----

TEST(FindBreak, RulesBudgetsAndTheEndRule) {
    struct Case {
        const char* name;
        TREDaruOptions options;
        std::string d;
        // The width counts columns; a double-byte character takes two, so bytes and columns agree
        // as long as a tab is already spread out as fill bytes ending in \t.
        int width;
        // The floor for the search. A rule that ends at or below it is dropped in favour of the
        // width cut, and a width smaller than the floor is raised to it, then to the end of the
        // character there: with three spaces and a floor of 4, a double-byte character at bytes 3
        // and 4 gives 5.
        int minPos;
        // Bytes kept on the row. This can exceed the text length: the hanging CR gives 12 for an
        // 11-byte string, so a caller must not use the result as an index unchecked.
        int expected;
    };
    const std::string a = Sjis("あ");
    const std::string dots = Sjis("…");
    // Two limits explain the less obvious numbers. Word wrap looks back at most 11 bytes: with the
    // word starting at 8 and the width at 20, the break lands on 9, inside the word. The pull-back
    // over forbidden heads covers at most 16 bytes: thirty ellipses at width 20 end at 4, which is
    // above the floor of 2 and stands, while twelve after one character at width 10 run down to
    // the floor and return to 10.
    const Case cases[] = {
        {"fits", aoAutoFormat, "abcdef", 6, 2, 6},
        {"plain cut", aoAutoFormat, "abcdefghijkl", 10, 2, 10},
        {"double-byte char straddling the width moves whole", aoAutoFormat, "abcdefghi" + a + "b", 10, 2, 9},
        {"full stop hangs", Jpn, Sjis("あいうえお。か"), 10, 2, 12},
        {"three forbidden heads hang together", Jpn, Sjis("あいうえお。。。か"), 10, 2, 16},
        {"a fourth spends the budget: pulled back before the run", Jpn, Sjis("あいうえお。。。。か"), 10, 2,
         8},
        {"opening bracket leaves the row end", Jpn, Sjis("あいうえ「おか"), 10, 2, 8},
        {"CR hangs on the row", Jpn, "abcdefghij\r", 10, 2, 12},
        {"CR without the rules", aoAutoFormat, "abcdefghij\r", 10, 2, 10},
        {"word moves whole with 11 letters before the width", Word, "xxxxxxxx abcdefghijklmnop", 20, 2, 9},
        {"word broken 11 bytes before the width with 12", Word, "xxxxxxx abcdefghijklmnopq", 20, 2, 9},
        {"japanese rules before word wrap", aoAutoFormat | aoJpnBanBreak | aoWordWrap, "abcdefghij)k", 10, 2,
         12},
        // The search ends at or below MinPos: break where the width cuts, never inside a char.
        {"pull-back through a long forbidden run", Jpn, a + Repeat(dots, 12), 10, 2, 10},
        {"exhausted pull-back leaves a short row", Jpn, Repeat(dots, 30), 20, 2, 4},
        {"width at the indent keeps one character", aoAutoFormat, "   " + a + "bc", 2, 4, 5},
        {"width below the indent keeps one byte", aoAutoFormat, "   abc", 1, 4, 4},
        {"a lead byte at the width keeps its pair", aoAutoFormat, a + a + a, 3, 2, 2},
        {"a tab's whole span is the least a row keeps", aoAutoFormat, "\x0B\x0B\x0B\tabc", 2, 1, 4},
    };
    for (const Case& c : cases) {
        TREDaruCore ed;
        ed.SetOptions(c.options);
        EXPECT_EQ(ed.FindBreak(c.d, c.width, c.minPos), c.expected) << c.name;
    }
}

TEST(FindBreak, HangingBudgetIsPerSearch) {
    TREDaruCore ed;
    ed.SetOptions(Jpn);
    // The first search hangs to the end of its text; the next still has the whole budget.
    EXPECT_EQ(ed.FindBreak(Sjis("あいうえお。。"), 10, 2), 14);
    // Three two-byte marks after the width give 10 + 6 = 16. Had the four bytes hung by the first
    // search still counted, the third mark here would be refused.
    EXPECT_EQ(ed.FindBreak(Sjis("あいうえお。。。か"), 10, 2), 16);
    ed.SetWrapTrailBytes(0);
    EXPECT_EQ(ed.FindBreak(Sjis("あいうえお。か"), 10, 2), 12) << "0 <= 0: one character hangs";
    // The second mark finds 2 bytes already hung, and 2 > 0. The run is not divided: the break
    // goes back to 8, so the character before the marks starts the next row and no mark does.
    EXPECT_EQ(ed.FindBreak(Sjis("あいうえお。。か"), 10, 2), 8) << "then the run is pulled back";
}

TEST(FindBreak, OnWordBreakReplacesTheRulesButNotTheEndRule) {
    TREDaruCore ed;
    ed.SetOptions(Jpn);
    std::string seen;
    int result = 7;
    // The handler receives the whole text and a position preset to the width. It captures result
    // by reference, so changing that variable later changes what the installed handler returns.
    ed.OnWordBreak = [&](const std::string& line, int& wrapPos) {
        seen = line;
        EXPECT_EQ(wrapPos, 10);
        wrapPos = result;
    };
    // The Japanese rules would answer 12 for this text; the handler's 7 is above the floor of 2
    // and comes back as it is.
    EXPECT_EQ(ed.FindBreak(Sjis("あいうえお。か"), 10, 2), 7);
    EXPECT_EQ(seen, Sjis("あいうえお。か"));
    result = 0; // a handler that keeps nothing still gets a row of one character
    // 0 is not above the floor of 2, so the end rule takes over and gives the plain width cut, 10.
    // The Japanese rules are not consulted here either, or the full stop would hang and make it
    // 12.
    EXPECT_EQ(ed.FindBreak(Sjis("あいうえお。か"), 10, 2), 10);
}

// ---- FoldRow ----

TEST(FoldRow, RedistributesParagraphs) {
    struct Case {
        const char* name;
        TREDaruOptions options;
        int width;
        std::string before;
        std::string after;
        int tabSize = 4;
    };
    // Some literals are split in two because a hex escape swallows every hex digit after it:
    // "\x01cdef" would be read as one number. Here \x0B is ordinary text taking one column, unlike
    // the tab fill in the FindBreak table. It is no valid trail byte, so \x81 before it also
    // counts as a single column: \x81, \x0B, c and d fill a row of 4.
    const Case cases[] = {
        {"25 letters at width 10", aoAutoFormat, 10, "abcdefghijklmnopqrstuvwxy\r|",
         "abcdefghij|klmnopqrst|uvwxy\r|"},
        {"double-byte char at the width moves whole", aoAutoFormat, 10, "abcdefghi" + Sjis("あいう") + "\r|",
         "abcdefghi|" + Sjis("あいう") + "\r|"},
        {"hanging full stop", Jpn, 10, Sjis("あいうえお。かき") + "\r|", Sjis("あいうえお。|かき") + "\r|"},
        {"four forbidden heads go down with the char before them", Jpn, 10,
         Sjis("あいうえお。。。。か") + "\r|", Sjis("あいうえ|お。。。。|か") + "\r|"},
        {"opening bracket at the row end moves down", Jpn, 10, Sjis("あいうえ「お」か") + "\r|",
         Sjis("あいうえ|「お」か") + "\r|"},
        {"CR at a row start stays with the rules", Jpn, 10, "abcdefghij\r|", "abcdefghij\r|"},
        {"CR at a row start gets its own row without them", aoAutoFormat, 10, "abcdefghij\r|",
         "abcdefghij|\r|"},
        {"paragraph end on the last row gets an empty row", aoAutoFormat, 10, "abc\r", "abc\r|"},
        {"last paragraph without CR", aoAutoFormat, 4, "abcdefghij", "abcd|efgh|ij"},
        {"last paragraph of exactly the width", aoAutoFormat, 4, "abcd", "abcd|"},
        {"CR inside a row splits the paragraph", aoAutoFormat, 10, "abc\rdefghij|klmnopqrst|uvwxy\r|",
         "abc\r|defghijklm|nopqrstuvw|xy\r|"},
        {"two CRs in one row", aoAutoFormat, 10, "ab\rcd\ref\r|", "ab\r|cd\r|ef\r|"},
        {"short rows join", aoAutoFormat, 10, "ab|cd|ef\r|", "abcdef\r|"},
        {"rows take from the next", aoAutoFormat, 10, "abcdefg|hijklmnopqrstuvwxy\r|",
         "abcdefghij|klmnopqrst|uvwxy\r|"},
        {"literal mark bytes are one column each", aoAutoFormat, 4,
         "ab\x0B\x01"
         "cdefgh\r|",
         "ab\x0B\x01|cdef|gh\r|"},
        {"a lead byte before a mark byte stands alone", aoAutoFormat, 4,
         "\x81\x0B"
         "cdefgh\r|",
         "\x81\x0B"
         "cd|efgh|\r|"},
        {"a lead byte before a mark byte and a tab", aoAutoFormat, 6, "\x81\x0B\tcdefgh\r|",
         "\x81\x0B\tcd|efgh\r|"},
        {"tab spans count to the next stop", aoAutoFormat, 8, "ab\tcdefgh\r|", "ab\tcdef|gh\r|"},
        {"a tab that straddles the width moves, alone if it must", aoAutoFormat, 5, "abc\tdef\r|",
         "abc|\t|def\r|", 8},
        {"a tab wider than the row stays whole", aoAutoFormat, 3, "\tab\r|", "\t|ab\r|", 6},
        {"narrow width keeps a char per row", aoAutoFormat, 1, Sjis("あい") + "\r|", Sjis("あ|い") + "|\r|"},
        {"long forbidden run terminates without cuts", Jpn, 10, Sjis("あ") + Repeat(Sjis("…"), 12) + "\r|",
         Sjis("あ") + Repeat(Sjis("…"), 4) + "|" + Repeat(Sjis("…"), 5) + "|" + Repeat(Sjis("…"), 3) + "\r|"},
    };
    for (const Case& c : cases) {
        TREDaruCore ed;
        Prepare(ed, c.options, c.width, c.before, c.tabSize);
        // One call on the first row is enough for the whole paragraph, and also for the paragraphs
        // that CRs inside that row create: "ab\rcd\ref\r" becomes three rows.
        ed.FoldRow(0);
        EXPECT_EQ(Describe(ed), c.after) << c.name;
        EXPECT_NO_THROW(ed.CheckInvariants()) << c.name;
    }
}

TEST(FoldRow, IndentCountsInsideTheWidth) {
    TREDaruCore ed;
    Prepare(ed, aoAutoFormat, 10, "abcdefghijklmnop\r|");
    // An indent of 4 in a width of 10 leaves six columns for text, hence rows of six letters. Only
    // row 0 is given the indent; the other rows must get theirs from the split.
    ed.RowAttr(0).Indent = 4;
    ed.FoldRow(0);
    EXPECT_EQ(Describe(ed), "abcdef|ghijkl|mnop\r|");
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(ed.RowAttr(r).Indent, 4) << "new rows copy the record, row " << r;
}

TEST(FoldRow, DeletionPullsBytesUpAndRemovesAnEmptiedRow) {
    TREDaruCore ed;
    Prepare(ed, aoAutoFormat, 10, "abcdefghij|klmnopqrst|uvwxy\r|");
    ed.SetRow(0, "defghij");
    ed.FoldRow(0);
    EXPECT_EQ(Describe(ed), "defghijklm|nopqrstuvw|xy\r|");

    Prepare(ed, aoAutoFormat, 10, "abcdefghij|klmnopqrst|uvwxy\r|");
    // The 4 + 10 + 5 letters and the CR make 20 columns, exactly two rows. The CR takes the last
    // free column, so the third row has nothing left and must go.
    ed.SetRow(0, "ghij");
    ed.FoldRow(0);
    EXPECT_EQ(Describe(ed), "ghijklmnop|qrstuvwxy\r|");
}

TEST(FoldRow, CaretFollowsItsCharacter) {
    struct Case {
        const char* name;
        std::string rows;
        std::string edited; // new text of row 0
        // Points are {column, row}, and the column includes the indent: with indent 2, column 3 is
        // just after the row's first character. When "de" joins "abc", the caret after d becomes 2
        // + 3 + 1 = 6.
        TPoint caret;       // after the edit, before folding
        TPoint expected;
        int indent = 0;
    };
    const Case cases[] = {
        {"typed at the end of a full row", "abcdefghij|k\r|", "abcdefghijX", {11, 0}, {1, 1}},
        {"typed before the break", "abcdefghij|k\r|", "aXbcdefghij", {2, 0}, {2, 0}},
        {"on a row that is joined up", "abc|de\r|", "abc", {1, 1}, {4, 0}},
        {"on a row that is joined up, with an indent", "abc|de\r|", "abc", {3, 1}, {6, 0}, 2},
        {"on a stable next row, with an indent", "abcdefgh|ij\r|", "abcdefgh", {3, 1}, {3, 1}, 2},
        {"split at a typed CR", "abcdef\r|", "abc\rdef\r", {4, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        TREDaruCore ed;
        Prepare(ed, aoAutoFormat, 10, c.rows);
        for (int r = 0; r < ed.RowCount(); ++r)
            ed.RowAttr(r).Indent = std::int16_t(c.indent);
        ed.SetRow(0, c.edited);
        // The caret is given in terms of the edited text; column 11 does not exist in the
        // ten-letter row before the edit. It therefore has to be set after SetRow and before the
        // fold that moves it.
        ed.SetCaretPos(c.caret);
        ed.FoldRow(0);
        EXPECT_EQ(ed.CaretPos(), c.expected) << c.name << ": " << Describe(ed);
    }
}

// The selection stores row numbers, so a fold must adjust them. Unadjusted, the split would leave
// "klm" outside the selection, and the join would stretch it over the empty last row.
TEST(FoldRow, RowSelectionGrowsAndShrinksWithTheRows) {
    TREDaruCore ed;
    Prepare(ed, aoAutoFormat, 10, "abcdefghijklm\r|");
    ed.SelArea().SetRowAnchor(0);
    ed.SelArea().SetRowActive(0);
    ed.FoldRow(0);
    EXPECT_EQ(Describe(ed), "abcdefghij|klm\r|");
    EXPECT_EQ(ed.SelArea().LastRow(), 1) << "split off a selected row";

    Prepare(ed, aoAutoFormat, 10, "ab|cd\r|");
    ed.SelArea().SetRowAnchor(0);
    ed.SelArea().SetRowActive(1);
    ed.FoldRow(0);
    EXPECT_EQ(Describe(ed), "abcd\r|");
    EXPECT_EQ(ed.SelArea().LastRow(), 0) << "joined a selected row";
}

TEST(FoldRow, ColumnAndBlockAttributesMoveWithTheBytes) {
    TREDaruCore ed;
    Prepare(ed, aoAutoFormat, 4, "abcdef\r|");
    TColAttrList& cols = ed.ColAttr(0);
    for (int b = 0; b < 6; ++b)
        cols[std::size_t(b)] = TColAttr{100 + b, std::uint8_t(b), 1};
    ed.BlkAttr().Add(TBlkAttr{{4, 0}, {6, 0}, 7, 0}); // "ef"
    ed.FoldRow(0);
    ASSERT_EQ(Describe(ed), "abcd|ef\r|");
    ASSERT_NE(ed.RowAttr(0).ColAttr, nullptr);
    ASSERT_NE(ed.RowAttr(1).ColAttr, nullptr);
    EXPECT_EQ(ed.RowAttr(0).ColAttr->Count(), 4u);
    EXPECT_EQ(ed.RowAttr(1).ColAttr->Get(0).Color, 104) << "e took its colour along";
    EXPECT_EQ(ed.RowAttr(1).ColAttr->Get(1).Color, 105);
    EXPECT_EQ(ed.BlkAttr()[0].StartPos, (TPoint{0, 1}));
    EXPECT_EQ(ed.BlkAttr()[0].FinishPos, (TPoint{2, 1}));

    // And back up when the first row gets room again.
    ed.SetRow(0, "ab");
    // "ab" leaves two free columns, which e and f fill. The CR no longer fits and, without the
    // Japanese rules, stays behind on a row of its own.
    ed.FoldRow(0);
    ASSERT_EQ(Describe(ed), "abef|\r|");
    EXPECT_EQ(ed.RowAttr(0).ColAttr->Get(2).Color, 104);
    EXPECT_EQ(ed.RowAttr(0).ColAttr->Get(2).Active, 1);
    EXPECT_EQ(ed.RowAttr(0).ColAttr->Get(0).Active, 0) << "the receiving row's runs end";
    EXPECT_EQ(ed.BlkAttr()[0].StartPos, (TPoint{2, 0}));
    // The end of a block is exclusive. After f that is offset 4 on a row of width 4, right at the
    // break, and it is expressed as the start of the next row.
    EXPECT_EQ(ed.BlkAttr()[0].FinishPos, (TPoint{0, 1})) << "just after f";
}

TEST(FoldRow, IsRecordedInTheEditsGroupAndUndoRestoresEverything) {
    TREDaruCore ed;
    Prepare(ed, Jpn, 10, Sjis("あいうえおかきくけこさしすせそ") + "\r|" + "xyz\r|");
    ed.FoldRow(0);
    // The document must be folded and the history empty before the edit; otherwise the final
    // CanUndo check would also see the steps of the preparation.
    ed.ClearUndo();
    const std::string folded = Describe(ed);
    const int rows = ed.RowCount();
    ed.SetCaretPos({4, 0});

    {
        // The group closes at the end of this scope, so the braces must end before Undo is called.
        // The edit pushes four bytes into a full row, which makes the fold change the following
        // rows too.
        const TUndoGroup group(ed);
        ed.PutRow(0, Sjis("ＡＢ").append(ed.Rows(0)), false);
        ed.FoldRow(0);
    }
    EXPECT_NE(Describe(ed), folded);
    ed.Undo();
    EXPECT_EQ(Describe(ed), folded);
    EXPECT_EQ(ed.RowCount(), rows);
    EXPECT_EQ(ed.CaretPos(), (TPoint{4, 0}));
    EXPECT_FALSE(ed.CanUndo()) << "the fold joined the edit's group";
    for (int r = 0; r < ed.RowCount(); ++r)
        EXPECT_EQ(ed.RowAttr(r).WrapPos, 10);
}

TEST(FoldRow, RefoldingAStableDocumentRecordsNothing) {
    TREDaruCore ed;
    Prepare(ed, Jpn | aoWordWrap, 12, Sjis("あいうえおかきくけこさしすせそ") + " word wrap text\r|abc\r|");
    ed.RefoldAll();
    ed.ClearUndo();
    const std::string folded = Describe(ed);
    // This also starts folds on continuation rows in the middle of a paragraph, which must find
    // nothing to do just as the first row does.
    for (int r = 0; r < ed.RowCount(); ++r)
        ed.FoldRow(r);
    ed.RefoldAll();
    EXPECT_EQ(Describe(ed), folded);
    EXPECT_FALSE(ed.CanUndo());
}

TEST(FoldRow, WithoutAutoFormatOnlyCRsSplitAndFoldedRowsJoin) {
    TREDaruCore ed;
    Prepare(ed, 0, 4, "abcdefgh|ij\rkl\r|");
    // The width of 4 is ignored: the first two rows join into ten letters up to the CR, and "kl"
    // becomes a paragraph of its own.
    ed.FoldRow(0);
    EXPECT_EQ(Describe(ed), "abcdefghij\r|kl\r|");
}

// ---- Whole document ----

TEST(RefoldAll, SetsEveryWidthAndKeepsTheText) {
    TREDaruCore ed;
    Prepare(ed, Jpn | aoWordWrap, 20,
            "abc def ghi jkl mno pqr stu\r|" + Sjis("あいうえおかきくけこ。さしすせそ") + "\r|end");
    // An odd width on one row shows that RefoldAll overwrites the width of each row with the
    // default instead of folding by what the row holds.
    ed.RowAttr(1).WrapPos = 33;
    const std::string text = ed.Text();
    ed.SetDefWrapPos(10);
    ed.RefoldAll();
    for (int r = 0; r < ed.RowCount(); ++r)
        EXPECT_EQ(ed.RowAttr(r).WrapPos, 10) << "row " << r;
    // Row breaks made by folding are not part of Text(); only the CRs are, so the text compares
    // equal however the rows are divided.
    EXPECT_EQ(ed.Text(), text);
    EXPECT_EQ(Describe(ed),
              "abc def |ghi jkl |mno pqr |stu\r|" + Sjis("あいうえお|かきくけこ。|さしすせそ") + "\r|end");
    // Any update lock taken during the refold has to be released again by the time it returns.
    EXPECT_FALSE(ed.UpdateLocked());
}

TEST(UnfoldAll, JoinsFoldedRowsIntoParagraphsInOneGroup) {
    TREDaruCore ed;
    Prepare(ed, aoAutoFormat, 10, "abcdefghij|klm\r|no|pq\r|rs|t");
    const std::string text = ed.Text();
    ed.UnfoldAll();
    // Rows join until one ends in a CR. The last paragraph has none, so "rs" and "t" join up to
    // the end of the document.
    EXPECT_EQ(Describe(ed), "abcdefghijklm\r|nopq\r|rst");
    EXPECT_EQ(ed.Text(), text);
    ed.Undo();
    EXPECT_EQ(Describe(ed), "abcdefghij|klm\r|no|pq\r|rs|t");
    EXPECT_FALSE(ed.CanUndo());
}

TEST(SetRowWrapPos, ChangesOneRowForTheNextFold) {
    TREDaruCore ed;
    Prepare(ed, Jpn, 10, "abcdefghijkl\r|mnopqrstuvwx\r|");
    ed.SetRowWrapPos(0, 6);
    // FoldAll, unlike RefoldAll, folds by the width stored with the rows. The rest of the first
    // paragraph keeps the 6, with the CR hanging after "ghijkl", while the second paragraph still
    // breaks at 10.
    ed.FoldAll();
    EXPECT_EQ(Describe(ed), "abcdef|ghijkl\r|mnopqrstuv|wx\r|");
}
