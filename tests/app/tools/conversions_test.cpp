// The conversion frame on small documents: what it reads and writes, the size check, undo, and
// tabs to spaces row by row.
#include <DocFixture.h>

#include "../para/FakeUi.h"

#include <app/tools/Conversions.h>

#include <gtest/gtest.h>

#include <random>

using namespace kolm;
using namespace kolm::tools;
using kolm::test::Describe;
using kolm::test::SetRows;
using kolm::test::Sjis;

namespace {

using TFakeUi = kolm::test::TFakeUi;

// Runs the text conversions and the tab replacement on whole documents, character selections and
// row selections, then checks the resulting text, caret and undo steps. The helpers here write the
// selection fields directly and call UpdateSelState afterwards, so they must run after the rows
// are loaded and before the conversion. The fake UI logs messages and tracks how deep the busy
// state is nested, which shows whether a refused or finished run cleaned up after itself.
void SelectChars(TREDaruCore& ed, TPoint from, TPoint to) {
    ed.SelArea().AnchorPos = from;
    ed.SelArea().ActivePos = to;
    ed.PutCaret(to);
    ed.UpdateSelState();
}

// Both rows are included. UpdateSelState comes after both fields are set, so it sees the finished
// pair.
void SelectRows(TREDaruCore& ed, int first, int last) {
    ed.SelArea().RowAnchor = first;
    ed.SelArea().RowActive = last;
    ed.UpdateSelState();
}

TEST(Conversion, NothingSelectedConvertsTheWholeDocument) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|def\r|gh");
    TFakeUi ui;
    RunConversion(ed, ui, TConversion::Upper);
    EXPECT_EQ(Describe(ed), "ABC\r|DEF\r|GH");
    EXPECT_FALSE(ed.SelArea().HasSel() || ed.SelArea().HasRowSel());
    // The caret ends behind the last converted byte, after the H of row 2.
    EXPECT_EQ(ed.CaretPos(), (TPoint{2, 2}));
    EXPECT_FALSE(ed.UpdateLocked());
    EXPECT_EQ(ui.BusyDepth, 0);
    // A maximum of exactly 1 shows that the busy state was entered, and not nested.
    EXPECT_EQ(ui.MaxBusyDepth, 1);
}

TEST(Conversion, ACharacterSelectionConvertsOnlyItself) {
    TREDaruCore ed;
    SetRows(ed, Sjis("xx ａｂｃ yy\r|ｚｚ"));
    TFakeUi ui;
    // Each wide letter takes 2 bytes, so ａｂｃ fills columns 3 to 8. Narrowed it takes 3 bytes,
    // which puts the caret at 3 + 3 = 6.
    SelectChars(ed, {3, 0}, {9, 0});
    RunConversion(ed, ui, TConversion::ZenToHan);
    EXPECT_EQ(Describe(ed), Sjis("xx abc yy\r|ｚｚ"));
    EXPECT_EQ(ed.CaretPos(), (TPoint{6, 0}));
}

TEST(Conversion, SizeLimitCountsTheSelectionsOwnBytes) {
    struct TCase {
        const char* Name;
        std::size_t Bytes;
        bool Converts;
    };
    for (const TCase c :
         {TCase{"AtTheLimit", MaxConvertBytes, true}, TCase{"OverIt", MaxConvertBytes + 1, false}}) {
        TREDaruCore ed;
        ed.SetDefWrapPos(30000);
        // Two paragraphs: the CR of the first counts as CR LF.
        const std::string first(c.Bytes - 3 - 2, 'a');
        SetRows(ed, first + "\r|abc");
        TFakeUi ui;
        RunConversion(ed, ui, TConversion::HanToZen);
        if (c.Converts) {
            EXPECT_TRUE(ui.Log.empty()) << c.Name;
            // The result is twice the limit and arrives whole.
            std::string want;
            for (std::size_t i = 0; i < first.size(); ++i)
                want += Sjis("ａ");
            EXPECT_EQ(ed.Text(), want + "\r\n" + Sjis("ａｂｃ")) << c.Name;
        } else {
            ASSERT_EQ(ui.Log.size(), 1u) << c.Name;
            EXPECT_EQ(ui.Log[0], "msg:" + TooLargeText());
            EXPECT_EQ(ed.Text(), first + "\r\nabc") << c.Name;
            // Nothing was selected beforehand; after a refusal the rows stay selected, but the
            // text is untouched and no undo step exists.
            EXPECT_TRUE(ed.SelArea().HasRowSel()) << c.Name;
            EXPECT_FALSE(ed.CanUndo()) << c.Name;
        }
        EXPECT_FALSE(ed.UpdateLocked());
        EXPECT_EQ(ui.BusyDepth, 0);
    }
}

TEST(Conversion, CaseConversionsHaveNoSizeLimit) {
    TREDaruCore ed;
    SetRows(ed, std::string(70000, 'a'));
    TFakeUi ui;
    RunConversion(ed, ui, TConversion::Upper);
    EXPECT_TRUE(ui.Log.empty());
    EXPECT_EQ(ed.Text(), std::string(70000, 'A'));
}

TEST(Conversion, BlanksControlBytesAndAWordWrapSpaceSurvive) {
    {
        TREDaruCore ed;
        ed.SetDefWrapPos(12);
        // The first row with its trailing blank is exactly 12 bytes, the wrap width. The assertion
        // after FoldRow confirms that this fold is stable before the conversion gets to work on
        // it.
        SetRows(ed, "hello world |again");
        ed.FoldRow(0);
        ASSERT_EQ(Describe(ed), "hello world |again");
        TFakeUi ui;
        // Just the first row is selected, so again has to stay in lower case although it belongs
        // to the same paragraph.
        SelectRows(ed, 0, 0);
        RunConversion(ed, ui, TConversion::Upper);
        EXPECT_EQ(Describe(ed), "HELLO WORLD |again");
    }
    {
        TREDaruCore ed;
        // Blanks before a paragraph end and at the end of the document must not be trimmed, and
        // the control bytes must pass through unchanged.
        SetRows(ed, "ab \x0C\x1B  \r|cd\x01\x0B  ");
        TFakeUi ui;
        RunConversion(ed, ui, TConversion::Upper);
        EXPECT_EQ(Describe(ed), "AB \x0C\x1B  \r|CD\x01\x0B  ");
    }
}

TEST(Conversion, KanaMarksJoinOverAFoldAndOtherCodesStay) {
    TREDaruCore ed;
    ed.SetDefWrapPos(4);
    // ｶ ends a display row and its mark starts the next; the NEC code is never rewritten.
    SetRows(ed, "\xED\x40\xB6|\xDE\r|\x81");
    TFakeUi ui;
    RunConversion(ed, ui, TConversion::HanKanaToZen);
    // 0xB6 and the mark 0xDE become the single character 0x83 0x4B although a fold separates them.
    // The 0x81 at the end is a lead byte without a trail and is kept as it is.
    EXPECT_EQ(ed.Text(), "\xED\x40\x83\x4B\r\n\x81");
}

TEST(Conversion, ACharacterSplitOverTwoRowsIsOneCharacter) {
    // A lead byte ends a row and its trail (an ASCII letter's byte) starts the next.
    for (const TConversion c : {TConversion::Upper, TConversion::Lower, TConversion::HanToZen}) {
        TREDaruCore ed;
        // Read row by row, 0x61 and 0x41 would look like the letters a and A and would be
        // converted. Joined over the folds the bytes are two double-byte characters, 0x83 0x61 and
        // 0x83 0x41, which all three conversions must leave alone.
        SetRows(ed, "\x83|\x61\x83|\x41");
        TFakeUi ui;
        RunConversion(ed, ui, c);
        EXPECT_EQ(ed.Text(), "\x83\x61\x83\x41") << int(c);
    }
}

// Random documents, folded, with random selections: each conversion is one undo step back to
// exactly the rows and records it started from.
TEST(Conversion, OneUndoRestoresEveryByteAndRecord) {
    std::mt19937 rng(1414);
    // Includes voicing marks with no kana before them and the lone lead byte 0x81, which can take
    // the first byte of the next piece as its trail.
    const std::string pieces[] = {"a",        "B",    " ",    "\t",   "\x0C", "\r",   Sjis("ア"), Sjis("あ"),
                                  Sjis("Ａ"), "\xB6", "\xDE", "\xDF", "\xCA", "\x81", "\xED\x40", Sjis("漢")};
    const TConversion all[] = {TConversion::HanKanaToZen, TConversion::ZenToHan,   TConversion::HanToZen,
                               TConversion::HiraToKata,   TConversion::KataToHira, TConversion::Upper,
                               TConversion::Lower};
    for (int round = 0; round < 150; ++round) {
        TREDaruCore ed;
        ed.SetDefWrapPos(5 + int(rng() % 8));
        std::string text;
        for (int n = int(rng() % 40); n > 0; --n)
            text += pieces[rng() % std::size(pieces)];
        ed.SetText(text);
        ed.FoldAll();
        // Loading and folding must not count as undo steps, because CanUndo is used below to tell
        // whether the conversion changed anything.
        ed.ClearUndo();
        const std::string before = Describe(ed);
        std::vector<TRowAttr> attrs;
        for (int r = 0; r < ed.RowCount(); ++r)
            attrs.push_back(ed.RowAttr(r));
        // About half of the rounds select nothing and so convert the whole document.
        if (rng() % 2) {
            const int a = int(rng() % ed.RowCount());
            const int b = int(rng() % ed.RowCount());
            SelectRows(ed, std::min(a, b), std::max(a, b));
        }
        TFakeUi ui;
        const TConversion c = all[rng() % std::size(all)];
        RunConversion(ed, ui, c);
        ASSERT_NO_THROW(ed.CheckInvariants()) << round;
        // A conversion that finds nothing to change leaves no undo step, and then the rows must be
        // just as before.
        if (!ed.CanUndo()) {
            EXPECT_EQ(Describe(ed), before) << round;
            continue;
        }
        ed.Undo();
        EXPECT_FALSE(ed.CanUndo()) << round;
        // An ASSERT, since the loop below indexes attrs by row and needs the row count to be the
        // same again.
        ASSERT_EQ(Describe(ed), before) << round;
        for (int r = 0; r < ed.RowCount(); ++r) {
            EXPECT_EQ(ed.RowAttr(r).Indent, attrs[std::size_t(r)].Indent) << round;
            EXPECT_EQ(ed.RowAttr(r).WrapPos, attrs[std::size_t(r)].WrapPos) << round;
        }
    }
}

TEST(TabToSpace, TabStopsCountFromEachDisplayRow) {
    {
        TREDaruCore ed;
        ed.SetTabSize(6);
        SetRows(ed, "abc\tx\r|\t");
        TFakeUi ui;
        TabToSpace(ed, ui);
        // With stops every 6 columns, the tab at column 3 becomes 3 blanks and the one at column 0
        // becomes 6.
        EXPECT_EQ(Describe(ed), "abc   x\r|      ");
    }
    {
        // A folded paragraph: the second display row starts its own tab stops.
        TREDaruCore ed;
        ed.SetTabSize(4);
        SetRows(ed, "ab\tc|d\tef\r|g\th");
        TFakeUi ui;
        SelectRows(ed, 0, 1);
        TabToSpace(ed, ui);
        // On the second row the tab stands at column 1 and becomes 3 blanks. Counted on from the
        // first row, d would sit at column 5 and the tab would become just 2. The tab on row 2 is
        // outside the selection and stays.
        EXPECT_EQ(Describe(ed), "ab  c|d   ef\r|g\th");
        EXPECT_EQ(ui.BusyDepth, 0);
        EXPECT_FALSE(ed.UpdateLocked());
        // Each changed row is its own undo step.
        ed.Undo();
        // The lower row comes back first, so the rows were converted from top to bottom.
        EXPECT_EQ(Describe(ed), "ab  c|d\tef\r|g\th");
        ed.Undo();
        EXPECT_EQ(Describe(ed), "ab\tc|d\tef\r|g\th");
    }
}

} // namespace
