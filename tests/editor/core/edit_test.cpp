// Typing, deleting, reading the selection and the clipboard operations, each checked for its rows,
// its caret and its undo group.
#include <DocFixture.h>

#include <gtest/gtest.h>

#include <malloc.h>

using namespace kolm;
using kolm::test::Describe;
using kolm::test::SetRows;
using kolm::test::Sjis;

namespace {

std::string Where(const TREDaruCore& ed) {
    std::string s = "(";
    s += std::to_string(ed.CaretPos().X) + ", " + std::to_string(ed.CaretPos().Y) + ")";
    return s;
}

// The caret goes to the active end. The anchor may lie after it, which is how tests select
// backwards.
void Select(TREDaruCore& ed, TPoint anchor, TPoint active) {
    ed.SelArea().SetAnchorPos(anchor);
    ed.SelArea().SetActivePos(active);
    ed.SetCaretPos(active);
}

// Leaves the caret and any character selection as they are; some tests rely on having both kinds
// of selection at once.
void SelectRows(TREDaruCore& ed, int first, int last) {
    ed.SelArea().SetRowAnchor(first);
    ed.SelArea().SetRowActive(last);
}

// Undo of exactly one group gets back to `before`, and nothing else is left to undo.
void ExpectOneGroup(TREDaruCore& ed, const std::string& before) {
    // Leaves the document undone, so later checks start from `before` and a Redo is possible. It
    // can pass only if setting up the rows left nothing to undo.
    ed.Undo();
    EXPECT_EQ(Describe(ed), before);
    EXPECT_FALSE(ed.CanUndo());
}

} // namespace

TEST(Edit, TypingOneCharacterIsOneGroupAndTheCaretGoesAfterIt) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|");
    int undoEvents = 0;
    ed.OnUndoChange = [&](bool, bool) { ++undoEvents; };
    for (char ch : std::string("xyz")) {
        ed.InsertText(std::string(1, ch));
    }
    EXPECT_EQ(Describe(ed), "xyzabc\r|");
    EXPECT_EQ(ed.CaretPos(), (TPoint{3, 0}));
    EXPECT_GT(undoEvents, 0);
    // Three calls made three groups, so each undo takes back one letter and moves the caret from 3
    // to 2, 1 and 0.
    for (int caret : {2, 1, 0}) {
        ed.Undo();
        EXPECT_EQ(ed.CaretPos(), (TPoint{caret, 0}));
    }
    EXPECT_EQ(Describe(ed), "abc\r|");
    EXPECT_FALSE(ed.CanUndo());
}

TEST(Edit, TypingOverASelectionReplacesItInOneGroup) {
    TREDaruCore ed;
    SetRows(ed, "hello world\r|");
    // Selected backwards: the anchor is after "hello" and the caret at column 0. The end column is
    // exclusive, so the space at column 5 stays.
    Select(ed, {5, 0}, {0, 0});
    ed.InsertText("J");
    EXPECT_EQ(Describe(ed), "J world\r|");
    EXPECT_EQ(ed.CaretPos(), (TPoint{1, 0}));
    EXPECT_FALSE(ed.SelArea().HasSel());
    ExpectOneGroup(ed, "hello world\r|");
}

TEST(Edit, InsertTable) {
    struct Case {
        const char* name;
        std::string rows;
        int wrap;
        TREDaruOptions options;
        bool insertMode;
        TPoint caret;
        std::string text;
        std::string want;
        TPoint wantCaret;
    };
    const std::string a = Sjis("あ"), i = Sjis("い");
    const TREDaruOptions fmt = aoAutoFormat;
    // In rows and want, | separates rows and \r ends a paragraph, so "abc\r|" is two rows, the
    // second empty. Carets are display columns: in "ax\tyb" the tab fills columns 2 and 3, so the
    // caret after y is at 5. In ContinuationRowStartRefolds the x moves up to row 0, where 7 + 1 +
    // 2 bytes fill the width of 10 and one b is left for row 1. A CR in the text splits the
    // paragraph, but an LF is dropped with the control bytes.
    const Case cases[] = {
        {"SplitsAParagraph", "xyzw\r|", 60, fmt, true, {2, 0}, "ab\rcd", "xyab\r|cdzw\r|", {2, 1}},
        {"ControlBytesDropped",
         "ab",
         60,
         fmt,
         true,
         {1, 0},
         std::string("\x01x\x1B\ty\n", 6),
         "ax\tyb",
         {5, 0}},
        {"TabSpanStartInserts", "a\tb", 60, fmt, true, {2, 0}, "x", "ax\tb", {2, 0}},
        {"ContinuationRowStartGoesUp",
         "aaaaaaaaaa|bbb\r|",
         10,
         fmt,
         true,
         {0, 1},
         "x",
         "aaaaaaaaaa|xbbb\r|",
         {1, 1}},
        {"ContinuationRowStartRefolds",
         "aaaaaaa|bbb\r|",
         10,
         fmt,
         true,
         {0, 1},
         "x",
         "aaaaaaaxbb|b\r|",
         {8, 0}},
        {"WrapsPastTheWidth", "abcdefghi\r|", 10, fmt, true, {9, 0}, "XY", "abcdefghiX|Y\r|", {1, 1}},
        {"LeftOfIndentGoesToIndent", "ab", 60, fmt, true, {0, 0}, "x", "xab", {3, 0}},
        {"PastParagraphEndAppendsBeforeCr", "abc\r|", 60, fmt, true, {8, 0}, "x", "abcx\r|", {4, 0}},
        {"JustAfterCrStaysInParagraph", "abc\r|def", 60, fmt, true, {4, 0}, "x", "abcx\r|def", {4, 0}},
        {"FreeCaretPadsLastRow", "abc", 60, fmt | aoFreeCaret, true, {8, 0}, "x", "abc     x", {9, 0}},
        {"FreeCaretPadsBeforeCr", "abc\r|", 60, fmt | aoFreeCaret, true, {8, 0}, "x", "abc     x\r|", {9, 0}},
        {"FreeCaretBelowLastRow", "ab", 60, fmt | aoFreeCaret, true, {2, 3}, "x", "ab\r|\r|\r|  x", {3, 3}},
        {"OverwriteAscii", "abcd\r|", 60, fmt, false, {1, 0}, "XY", "aXYd\r|", {3, 0}},
        {"OverwriteLeadLeavesSpace",
         a + i + "\r|",
         60,
         fmt,
         false,
         {0, 0},
         "x",
         std::string("x ") + i + "\r|",
         {1, 0}},
        {"OverwriteAtParagraphEndAppends", "ab\r|", 60, fmt, false, {2, 0}, "x", "abx\r|", {3, 0}},
        {"OverwriteNeverTakesTheCr", "abc\r|", 60, fmt, false, {1, 0}, "XYZ", "aXYZ\r|", {4, 0}},
        {"OverwriteLoneLeadBeforeCrKeepsCr", "a\x81\r|", 60, fmt, false, {1, 0}, "x", "ax\r|", {2, 0}},
        {"OverwriteLastRowExtends", "ab", 60, fmt, false, {1, 0}, "XYZ", "aXYZ", {4, 0}},
        {"WideCharacterWholeAfterIt",
         "ab\r|",
         60,
         fmt,
         true,
         {1, 0},
         a,
         std::string("a") + a + "b\r|",
         {3, 0}},
        {"LeadThenTrailInTwoCalls",
         "ab\r|",
         60,
         fmt,
         true,
         {1, 0},
         a.substr(0, 1),
         std::string("a") + a.substr(0, 1) + "b\r|",
         {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        ed.SetDefWrapPos(c.wrap);
        SetRows(ed, c.rows);
        // Matched by name, so renaming the case silently loses the indent. The caret at column 0
        // is moved to the indent, 2, and stands at 3 after the x.
        if (std::string(c.name) == "LeftOfIndentGoesToIndent") ed.RowAttr(0).Indent = 2;
        ed.SetOptions(c.options);
        ed.SetInsertMode(c.insertMode);
        ed.SetCaretPos(c.caret);
        ed.InsertText(c.text);
        EXPECT_EQ(Describe(ed), c.want);
        EXPECT_EQ(ed.CaretPos(), c.wantCaret) << Where(ed);
        EXPECT_EQ(ed.Options(), c.options);
        // Works for every case because Describe writes rows in the same notation that SetRows
        // reads.
        ExpectOneGroup(ed, c.rows);
    }
}

TEST(Edit, LeadAndTrailTypedOneAfterTheOtherMakeOneCharacter) {
    TREDaruCore ed;
    SetRows(ed, "ab\r|");
    ed.SetCaretPos({1, 0});
    const std::string a = Sjis("あ");
    // The lone lead byte stands in the row between the two calls, with the caret at 2. The second
    // call must put the trail byte directly behind it, with nothing in between.
    ed.InsertText(a.substr(0, 1));
    ed.InsertText(a.substr(1, 1));
    EXPECT_EQ(Describe(ed), std::string("a") + a + "b\r|");
    EXPECT_EQ(ed.CaretPos(), (TPoint{3, 0}));
}

TEST(Edit, InsertingNothingRewritesTheRowAndRefoldsItsParagraph) {
    TREDaruCore ed;
    ed.SetDefWrapPos(10);
    // SetRows does not fold: the 15 letters stay in one row despite the width of 10 until an edit
    // touches the paragraph.
    SetRows(ed, "abcdefghijklmno\r|");
    int before = 0, changes = 0;
    // Counts only the calls for row 0. The lower bounds below leave open how many more
    // notifications refolding causes.
    ed.OnBeforeChange = [&](int index, std::string&, bool&) { before += index == 0; };
    ed.OnChange = [&] { ++changes; };
    ed.InsertText("");
    EXPECT_EQ(Describe(ed), "abcdefghij|klmno\r|");
    EXPECT_GE(before, 1);
    EXPECT_GE(changes, 1);
    ExpectOneGroup(ed, "abcdefghijklmno\r|");
}

TEST(Edit, AVetoedRowStaysAndTheCaretStays) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|");
    ed.SetCaretPos({1, 0});
    // The handler refuses every row change. The caret must then not advance by the three letters
    // that were never inserted.
    ed.OnBeforeChange = [](int, std::string&, bool& canModify) { canModify = false; };
    ed.InsertText("xyz");
    EXPECT_EQ(Describe(ed), "abc\r|");
    EXPECT_EQ(ed.CaretPos(), (TPoint{1, 0}));
}

TEST(Edit, DeleteTable) {
    struct Case {
        const char* name;
        std::string rows;
        int wrap;
        TPoint from, to;
        std::string want;
        TPoint wantCaret;
    };
    // Positions are display columns, and the CR takes one: {4, 0} in "abc\r" lies after the CR, so
    // the whole row goes. In Rows2To5Refolded, 5 bytes of row 2 and 2 of row 5 remain, and "gg" of
    // the same paragraph moves up behind them: 9 columns fit in 10. In TabSpanColumns the tab
    // fills columns 1 to 3, so a start at 2 counts as the tab's start and the tab is deleted with
    // the b.
    const Case cases[] = {
        {"InsideOneRow", "abcdef\r|", 60, {1, 0}, {4, 0}, "aef\r|", {1, 0}},
        {"Rows2To5",
         "r0\r|r1\r|row2abc\r|row3\r|row4\r|row5xyz\r|",
         60,
         {3, 2},
         {4, 5},
         "r0\r|r1\r|rowxyz\r|",
         {3, 2}},
        {"Rows2To5Refolded",
         "aaaaaaaaaa|bbbbbbbbbb|cccccccccc|dddddddddd|eeeeeeeeee|ffffffffff|gg\r|",
         10,
         {5, 2},
         {8, 5},
         "aaaaaaaaaa|bbbbbbbbbb|cccccffgg\r|",
         {5, 2}},
        {"JoinsParagraphsOverACr", "abc\r|def\r|", 60, {3, 0}, {0, 1}, "abcdef\r|", {3, 0}},
        {"ToTheDocumentEnd", "abc\r|def", 60, {1, 0}, {3, 1}, "a", {1, 0}},
        {"WholeRowWithItsCr", "abc\r|def", 60, {0, 0}, {4, 0}, "def", {0, 0}},
        {"TabSpanColumns", "a\tbc\r|", 60, {2, 0}, {5, 0}, "ac\r|", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        ed.SetDefWrapPos(c.wrap);
        SetRows(ed, c.rows);
        // The anchor is the later end, so every case deletes a backward selection and the caret
        // already stands at its start.
        Select(ed, c.to, c.from);
        ed.DeleteSelection();
        EXPECT_EQ(Describe(ed), c.want);
        EXPECT_EQ(ed.CaretPos(), c.wantCaret) << Where(ed);
        EXPECT_FALSE(ed.SelArea().HasSel());
        ed.CheckInvariants();
        ExpectOneGroup(ed, c.rows);
        // ExpectOneGroup has just undone the deletion, so this repeats it.
        ed.Redo();
        EXPECT_EQ(Describe(ed), c.want);
    }
}

TEST(Edit, DeletingTheCharacterSelectionDropsARowSelectionToo) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|def\r|ghi");
    ed.SetCaretPos({1, 0});
    ed.SelectAll();
    // The character selection set afterwards takes precedence.
    ed.SelArea().SetAnchorPos({0, 0});
    ed.SelArea().SetActivePos({1, 0});
    // The x replaces only the selected "a". If the row selection from SelectAll outlived this
    // call, the y would replace all the rows.
    ed.InsertText("x");
    ed.InsertText("y");
    EXPECT_EQ(Describe(ed), "xybc\r|def\r|ghi");
}

TEST(Edit, SelectAllThenDeleteLeavesOneEmptyRow) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|def\r|ghi");
    int selects = 0, disselects = 0;
    ed.OnSelect = [&] { ++selects; };
    ed.OnDisSelect = [&] { ++disselects; };
    ed.SetCaretPos({1, 2});
    ed.SelectAll();
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(ed.SelArea().FirstRow(), 0);
    EXPECT_EQ(ed.SelArea().LastRow(), 2);
    ed.DeleteSelection();
    // A document keeps at least one row, so deleting everything leaves a single empty row, not
    // none.
    EXPECT_EQ(Describe(ed), "");
    EXPECT_EQ(ed.CaretPos(), (TPoint{0, 0})) << Where(ed);
    EXPECT_FALSE(ed.SelArea().HasRowSel());
    // Whether the deletion has already reported the lost selection or this call does, there must
    // be exactly one OnDisSelect.
    ed.UpdateSelState();
    EXPECT_EQ(disselects, 1);
    ExpectOneGroup(ed, "abc\r|def\r|ghi");
}

TEST(Edit, SelectAllTakesTheCharacterSelectionsPlace) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|def\r|ghi");
    Select(ed, {1, 0}, {2, 1});
    ed.SelectAll();
    EXPECT_FALSE(ed.SelArea().HasSel());
    // Each CR comes out as CR LF, and the open last row adds none. A surviving character selection
    // would win here and give only "bc\r\nde".
    EXPECT_EQ(ed.SelText(), "abc\r\ndef\r\nghi");
    ed.DeleteSelection();
    EXPECT_EQ(Describe(ed), "");
}

TEST(Edit, TypingOverSelectedRowsGoesWhereTheRowsWere) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|def\r|ghi\r|jk");
    ed.SetCaretPos({2, 1}); // inside the rows selected next
    SelectRows(ed, 1, 2);
    ed.InsertText("x");
    // The text goes to the start of the first deleted row, not to the caret's old column 2. "jk"
    // moves up to index 1 and follows the x.
    EXPECT_EQ(Describe(ed), "abc\r|xjk");
    EXPECT_EQ(ed.CaretPos(), (TPoint{1, 1})) << Where(ed);
}

TEST(Edit, RowSelectionLimitsFollowTheRows) {
    TREDaruCore ed;
    SetRows(ed, "a\r|b\r|c\r|d");
    ed.RowAttr(1).Indent = 6;
    ed.RowAttr(2).WrapPos = 20;
    ed.RowAttr(3).WrapPos = 10; // outside the selection
    // Selected from the bottom up, so the limits must come from the ordered range 0 to 2. The
    // widest indent there is 6 and the smallest wrap position 20; the 10 in row 3 must not count.
    SelectRows(ed, 2, 0);
    ed.RecalcRowSelLimits();
    EXPECT_EQ(ed.SelArea().MaxIndent, 6);
    EXPECT_EQ(ed.SelArea().MinWrapPos, 20);
}

TEST(Edit, SelTextTable) {
    struct Case {
        const char* name;
        std::string rows;
        int indent;
        TPoint from, to;
        std::string want;
    };
    // Only a CR gives a line end, so "abcde|fgh" joins without one. Ending at {4, 0}, after the
    // CR, or at {0, 1} gives the same "bc\r\n". Blanks at the end of the selected text are
    // dropped, even when nothing else is selected. With indent 2, "a" is at column 2, the tab
    // fills 3 to 5 and "b" is at 6, so columns 3 to 7 hold "\tb".
    const Case cases[] = {
        {"FoldedRowsJoin", "abcde|fgh\r|", 0, {2, 0}, {2, 1}, "cdefg"},
        {"EndingAfterCrGivesCrLf", "abc\r|def", 0, {1, 0}, {0, 1}, "bc\r\n"},
        {"EndingOnCrGivesCrLf", "abc\r|def", 0, {1, 0}, {4, 0}, "bc\r\n"},
        {"TrailingSpacesTrimmed", "ab   cd\r|", 0, {0, 0}, {5, 0}, "ab"},
        {"OnlyBlanksGiveNothing", "a \t b\r|", 0, {1, 0}, {5, 0}, ""},
        {"AcrossParagraphs", "ab\r|cd\r|", 0, {1, 0}, {1, 1}, "b\r\nc"},
        {"ThreeParagraphsWithFold", "ab\r|cd|ef\r|gh", 0, {0, 0}, {2, 3}, "ab\r\ncdef\r\ngh"},
        {"DisplayColumnsWithIndentAndTab", "a\tb\r|", 2, {3, 0}, {7, 0}, "\tb"},
        {"EmptyRange", "abc", 0, {1, 0}, {1, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, c.rows);
        for (int r = 0; r < ed.RowCount(); ++r)
            ed.RowAttr(r).Indent = std::int16_t(c.indent);
        Select(ed, c.from, c.to);
        EXPECT_EQ(ed.SelText(), c.want);
    }
}

TEST(Edit, SelTextOfRowsAndPrecedence) {
    TREDaruCore ed;
    SetRows(ed, "ab\r|cd\r|ef");
    EXPECT_EQ(ed.SelText(), "");
    SelectRows(ed, 0, 1);
    EXPECT_EQ(ed.SelText(), "ab\r\ncd\r\n");
    SelectRows(ed, 1, 2);
    // Row 2 has no CR, so the text ends without a line end, unlike the selection of rows 0 and 1
    // above.
    EXPECT_EQ(ed.SelText(), "cd\r\nef");
    Select(ed, {0, 2}, {1, 2}); // a character selection wins over the row selection
    EXPECT_EQ(ed.SelText(), "e");
}

TEST(Edit, RowCopyAndPasteKeepsRecordsUntilACharacterCopy) {
    TREDaruCore ed;
    SetRows(ed, "one\r|two\r|three\r|");
    TRowAttr& rec = ed.RowAttr(1);
    rec.Indent = 4;
    rec.WrapPos = 30;
    rec.Color = 0x0000FF;
    rec.Style = fsBold;
    SelectRows(ed, 1, 1);
    ed.CopyToClipboard();
    // The clipboard text carries no records, so the indent, wrap position and look checked after
    // the paste must have been kept beside it.
    EXPECT_EQ(ed.Clipboard().GetText(), "two\r\n");
    ed.SelArea().ClearRowSel();
    // The caret is in the middle of no text: row 3 is the empty last row. The copied row goes in
    // before it as a whole, which leaves the caret on row 4.
    ed.SetCaretPos({2, 3});
    ed.Paste();
    EXPECT_EQ(Describe(ed), "one\r|two\r|three\r|two\r|");
    EXPECT_TRUE(ed.RowAttr(3).SameLook(ed.RowAttr(1)));
    EXPECT_EQ(ed.RowAttr(3).WrapPos, 30);
    EXPECT_EQ(ed.CaretPos().Y, 4);
    ExpectOneGroup(ed, "one\r|two\r|three\r|");

    // A character copy empties the row clipboard: the same text now pastes as text.
    Select(ed, {0, 1}, {0, 2});
    // This selection runs from the start of row 1 to the start of row 2, so it yields the same
    // "two\r\n" as the row copy did.
    ed.CopyToClipboard();
    EXPECT_EQ(ed.Clipboard().GetText(), "two\r\n");
    ed.SelArea().Collapse();
    ed.SetCaretPos({0, 0});
    ed.Paste();
    EXPECT_EQ(Describe(ed), "two\r|one\r|two\r|three\r|");
    // A row paste would have given 30 and 4 here; pasted text takes the default wrap position and
    // no indent.
    EXPECT_EQ(ed.RowAttr(0).WrapPos, ed.DefWrapPos());
    EXPECT_EQ(ed.RowAttr(0).Indent, 0);
}

TEST(Edit, AChangeOfTheClipboardForgetsTheRowCopyEvenForTheSameText) {
    TREDaruCore ed;
    SetRows(ed, "one\r|two\r|three\r|");
    ed.RowAttr(1).Indent = 4;
    SelectRows(ed, 1, 1);
    ed.CopyToClipboard();
    ed.SelArea().ClearRowSel();
    // Another program puts the same text there, with its own line end.
    ed.Clipboard().SetText("two\n");
    ed.SetCaretPos({0, 3});
    ed.Paste();
    EXPECT_EQ(Describe(ed), "one\r|two\r|three\r|two\r|");
    // An indent of 4 would mean the copied records had outlived the clipboard's new content.
    EXPECT_EQ(ed.RowAttr(3).Indent, 0);
}

namespace {

// glibc counts ordinary blocks in use and blocks mapped on their own separately. Large strings are
// usually mapped, so leaving out hblkhd would hide exactly the copies this is meant to find.
std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Takes the pieces of a copy and notes the most heap in use while they come.
class TPeakClipboard : public TMemoryClipboard {
public:
    // Keeps only the size of each piece, never its text, so any growth in the heap comes from the
    // code doing the copy. Peak starts at the current use, so it is valid even if no piece comes.
    bool Put(const TTextSource& text) override {
        Bytes = 0;
        Peak = HeapInUse();
        text([this](std::string_view piece) {
            Bytes += piece.size();
            Peak = std::max(Peak, HeapInUse());
        });
        return true;
    }
    std::size_t Bytes = 0;
    std::size_t Peak = 0;
};

} // namespace

// A copy of every row of a large document neither builds the text as one string nor keeps a
// second copy of the rows.
TEST(Edit, RowCopyOfAMillionRowsHoldsNoSecondCopyOfTheirText) {
    const std::size_t rows = 1000000;
    std::string file;
    file.reserve(rows * 62);
    for (std::size_t i = 0; i < rows; ++i)
        file.append(std::string(60, char('a' + i % 26))).append("\r\n");
    TREDaruCore ed;
    ed.LoadFromBytes(file, 0);
    file = std::string();
    TPeakClipboard clip;
    ed.SetClipboard(&clip);
    ed.SelectAll();
    // Taken after loading and selecting, so only what the copy itself adds is measured.
    const std::size_t before = HeapInUse();
    ed.CopyToClipboard();
    const double text = double(rows * 60);
    EXPECT_EQ(clip.Bytes, rows * 62);
    // The text is 60 MB, so the copy may add less than 3 MB while the pieces come. Afterwards less
    // than 15 MB may remain, about 15 bytes a row: room for some data per row but not for its 60
    // bytes of text.
    EXPECT_LT((double(clip.Peak) - double(before)) / text, 0.05);
    EXPECT_LT((double(HeapInUse()) - double(before)) / text, 0.25);
    // `clip` is declared after `ed` and so destroyed before it; the document must not be left
    // pointing at it.
    ed.SetClipboard(nullptr);
}

TEST(Edit, RowPasteOfTheWholeDocumentAndCutOfRows) {
    TREDaruCore ed;
    SetRows(ed, "ab\r|cd|ef\r|gh");
    ed.RowAttr(1).Indent = 2;
    ed.SelectAll();
    ed.CutToClipboard();
    EXPECT_EQ(Describe(ed), "");
    EXPECT_EQ(ed.Clipboard().GetText(), "ab\r\ncdef\r\ngh");
    ed.Paste();
    // The copied last row had no line end: it joins the empty last row's place unfolded.
    EXPECT_EQ(Describe(ed), "ab\r|cd|ef\r|gh|");
    // The indent comes back only through the copied rows; the clipboard text alone does not hold
    // it.
    EXPECT_EQ(ed.RowAttr(1).Indent, 2);
    // The cut and the paste are separate groups: the first undo returns to the empty document, the
    // second to the original rows.
    ed.Undo();
    EXPECT_EQ(Describe(ed), "");
    ed.Undo();
    EXPECT_EQ(Describe(ed), "ab\r|cd|ef\r|gh");
}

TEST(Edit, PasteTable) {
    struct Case {
        const char* name;
        std::string rows;
        TPoint caret;
        std::string clip;
        std::string want;
        TPoint wantCaret;
    };
    // CR, LF and CR LF each end one line here, whereas typed text drops an LF. In the first case
    // "xy" is split at the caret: "a" closes the first part, "b" is a paragraph of its own and "y"
    // starts row 2, with the caret before it.
    const Case cases[] = {
        {"ClosedLinesLeaveCaretOnNextRow", "xy\r|", {1, 0}, "a\r\nb\r\n", "xa\r|b\r|y\r|", {0, 2}},
        {"OpenLastLineStaysInParagraph", "xy\r|", {1, 0}, "a\r\nb", "xa\r|by\r|", {1, 1}},
        {"BareCrAndLf", "xy\r|", {1, 0}, "a\rb\nc", "xa\r|b\r|cy\r|", {1, 2}},
        {"OnlyALineBreak", "xy", {2, 0}, "\r\n", "xy\r|", {0, 1}},
        {"EmptyClipboardDoesNothing", "xy", {1, 0}, "", "xy", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, c.rows);
        ed.SetInsertMode(false); // paste always inserts
        ed.SetCaretPos(c.caret);
        ed.Clipboard().SetText(c.clip);
        ed.Paste();
        EXPECT_EQ(Describe(ed), c.want);
        EXPECT_EQ(ed.CaretPos(), c.wantCaret) << Where(ed);
        // Paste must put overwrite mode back after inserting, and must not leave updates locked,
        // even when the clipboard is empty.
        EXPECT_FALSE(ed.InsertMode());
        EXPECT_FALSE(ed.UpdateLocked());
        // An empty paste records nothing, so there is no group to take back.
        if (!c.clip.empty()) ExpectOneGroup(ed, c.rows);
    }
}

TEST(Edit, PasteOverASelectionIsOneGroup) {
    TREDaruCore ed;
    SetRows(ed, "hello\r|world\r|");
    ed.Clipboard().SetText("X\r\nY");
    // Covers "llo", the CR and "wor". The deletion and the insertion must share one group, or the
    // single undo would stop at "held".
    Select(ed, {2, 0}, {3, 1});
    ed.Paste();
    EXPECT_EQ(Describe(ed), "heX\r|Yld\r|");
    ExpectOneGroup(ed, "hello\r|world\r|");
}

TEST(Edit, CutIsOneGroupAndReportsNoSelection) {
    TREDaruCore ed;
    SetRows(ed, "hello\r|");
    int disselects = 0;
    ed.OnDisSelect = [&] { ++disselects; };
    Select(ed, {1, 0}, {3, 0});
    // Reports the selection before the cut, so the cut has a selection to report as gone.
    ed.UpdateSelState();
    ed.CutToClipboard();
    EXPECT_EQ(Describe(ed), "hlo\r|");
    EXPECT_EQ(ed.Clipboard().GetText(), "el");
    // The cut reports the loss itself, without a further UpdateSelState.
    EXPECT_EQ(disselects, 1);
    ed.UpdateSelState(); // already reported
    EXPECT_EQ(disselects, 1);
    ExpectOneGroup(ed, "hello\r|");

    ed.SetReadOnly(true);
    Select(ed, {1, 0}, {3, 0});
    // The document is back at "hello" after the undo above, and a read-only one must keep the
    // selected letters.
    ed.CutToClipboard();
    EXPECT_EQ(Describe(ed), "hello\r|");
}

TEST(Edit, PasteQuotedInsertsWholeParagraphsBeforeTheCaretRow) {
    TREDaruCore ed;
    SetRows(ed, "first\r|second\r|");
    ed.RowAttr(1).Indent = 3;
    ed.RowAttr(2).Indent = 5;
    ed.SetCaretPos({2, 1});
    // The literal is split because a hex escape takes every hex digit after it: joined, \x012
    // would be read as one escape. The control byte is dropped, so the line arrives as "l2".
    ed.PasteQuoted("l1\r\nl\x01"
                   "2\r\n",
                   "> ");
    EXPECT_EQ(Describe(ed), "first\r|> l1\r|> l2\r|second\r|");
    EXPECT_EQ(ed.CaretPos(), (TPoint{2, 3}));
    // Each new row has the record that stood at its index.
    EXPECT_EQ(ed.RowAttr(1).Indent, 3);
    EXPECT_EQ(ed.RowAttr(2).Indent, 5);
    // The caret's row moves from index 1 to 3 and takes its own indent with it; the caret goes
    // along and keeps column 2.
    EXPECT_EQ(ed.RowAttr(3).Indent, 3);
    EXPECT_FALSE(ed.UpdateLocked());
    ExpectOneGroup(ed, "first\r|second\r|");
}

TEST(Edit, PasteQuotedPastTheOldEndUsesTheCaretRowsRecord) {
    TREDaruCore ed;
    SetRows(ed, "a\r|");
    ed.RowAttr(1).WrapPos = 33;
    ed.RowAttr(1).Indent = 1;
    ed.SetCaretPos({0, 1});
    // "z" has no line end but still becomes a whole paragraph, since quoted lines are never joined
    // to the caret's row.
    ed.PasteQuoted("x\ny\nz", "");
    EXPECT_EQ(Describe(ed), "a\r|x\r|y\r|z\r|");
    // The new rows are 1 to 3, and row 4 is the old empty last row. Indexes 2 and 3 had no record
    // before, so they take that of the caret's row.
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(ed.RowAttr(r).WrapPos, 33) << r;
        EXPECT_EQ(ed.RowAttr(r).Indent, 1) << r;
    }
    ed.CheckInvariants();
}
